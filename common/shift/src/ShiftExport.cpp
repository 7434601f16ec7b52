#include "common_shift/ShiftExport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "com/variant.h"
#include "common_settings/InstallSettings.h"
#include "common_shift/CRecordTransfer.h"
#include "common_shift/ShiftDataFile.h"

namespace shift {

namespace {

namespace fs = std::filesystem;

std::string Folded(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    std::string text = absolute.lexically_normal().string();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

LONG LongOf(const _RecordsetPtr& rows, const char* name) {
    com::Variant value = rows.GetFields().GetItem(com::Variant::FromUtf8(name)).GetValue();
    if (value.vt != VT_I4) {
        if (HRESULT hr = VariantChangeType(&value, &value, 0, VT_I4); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return value.lVal;
}

}  // namespace

_RecordsetPtr Required(_RecordsetPtr rows) {
    if (!rows) com::RaiseError(E_FAIL, IID__Recordset);
    return rows;
}

bool IsSameFile(const std::string& chosen, const std::string& other) {
    if (Folded(chosen) == Folded(other)) return true;
    std::error_code error;
    return fs::equivalent(chosen, other, error) && !error;
}

bool IsAnyOf(const std::string& chosen, const std::vector<std::string>& protectedFiles) {
    return std::any_of(protectedFiles.begin(), protectedFiles.end(),
                       [&](const std::string& file) { return IsSameFile(chosen, file); });
}

bool CopyTemplate(const std::string& programFolder, const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::remove(path + suffix, error);
        if (error) return false;
    }
    return fs::copy_file(TemplatePath(programFolder), path, fs::copy_options::overwrite_existing,
                         error) &&
           !error;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, error);
}

_ConnectionPtr OpenWithPassword(const std::string& path, const std::string& programFolder) {
    _ConnectionPtr file;
    if (HRESULT hr = com::CreateInstance(CLSID_Connection, file); FAILED(hr))
        com::RaiseError(hr, IID__Connection);
    InstallSettings install = InstallSettings::Read(programFolder);
    std::string text = ConnectionText(path, install.DatabasePassword);
    install.Clear();
    // The text holds the password: wiped on every way out.
    struct Wipe {
        std::string& text;
        ~Wipe() { std::fill(text.begin(), text.end(), '\0'); }
    } wipe{text};
    file.PutConnectionString(text);
    file.PutCursorLocation(adUseClient);
    file.Open("", "", "", -1);
    return file;
}

_ConnectionPtr OpenFile(const std::string& path, const std::string& programFolder) {
    _ConnectionPtr file = OpenWithPassword(path, programFolder);
    // A shift-data file is written whole and closed (so synced) before anyone reads it: a sync
    // per row buys it nothing. Where the level cannot be set it stays.
    try {
        com::Variant affected;
        file.Execute("PRAGMA synchronous=NORMAL", &affected, adCmdText);
    } catch (const com::ComError&) {
    }
    return file;
}

bool WriteDutyRecords(LONG dutyID, const DutySources& sources, _Connection* file) {
    CRecordTransfer transfer;
    const _RecordsetPtr users = Required(com::MakeOrRaise<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
                                             .ListByDutyID(dutyID, sources.business));
    if (!transfer.TransferUser(users.get(), file)) return false;
    bool complete = true;
    if (users.GetRecordCount() != 0) {
        const auto useHistory = com::MakeOrRaise<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB);
        users.MoveFirst();
        for (; !users.GetEOF(); users.MoveNext()) {
            const _RecordsetPtr history =
                Required(useHistory.ListByCheckID(LongOf(users, "CheckOutID"), sources.business));
            // One check-out's gap does not keep the others out of the file.
            if (!transfer.TransferUseHistory(history.get(), file)) complete = false;
        }
    }
    const std::pair<TableIndex, std::function<_RecordsetPtr()>> lists[] = {
        {kBadDebts,
         [&] {
             return com::MakeOrRaise<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                 .ListByDutyID(dutyID, sources.business);
         }},
        {kCashIncome,
         [&] {
             return com::MakeOrRaise<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
                 .ListByDutyID(dutyID, sources.business);
         }},
        {kEvent,
         [&] {
             return com::MakeOrRaise<Ibus_EventBPtr>(CLSID_bus_EventB)
                 .ListByDutyID(dutyID, sources.business);
         }},
        {kRsvIncome,
         [&] {
             return com::MakeOrRaise<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB)
                 .ListByDutyID(dutyID, sources.business);
         }},
        {kStafferUse,
         [&] {
             return com::MakeOrRaise<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
                 .ListByDutyID(dutyID, sources.business);
         }},
        {kSell,
         [&] {
             return com::MakeOrRaise<Ibus_SellOPtr>(CLSID_bus_SellO)
                 .ListByDutyID(dutyID, sources.commodity);
         }},
        {kRsvConsume,
         [&] {
             return com::MakeOrRaise<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM)
                 .ListByDutyID(dutyID, sources.member);
         }},
        {kRsvSale,
         [&] {
             return com::MakeOrRaise<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
                 .ListByDutyID(dutyID, sources.member);
         }},
    };
    for (const auto& [table, list] : lists) {
        const _RecordsetPtr rows = Required(list());
        if (!transfer.Transfer(table, rows.get(), file)) return false;
    }
    return complete;
}

bool WriteDuty(LONG dutyID, const DutySources& sources, _Connection* file) {
    const _RecordsetPtr duty = com::MakeOrRaise<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                                   .ListByDutyID(dutyID, sources.business);
    if (!duty || duty.GetRecordCount() == 0) return false;
    CRecordTransfer transfer;
    if (!transfer.TransferDuty(duty.get(), file)) return false;
    return WriteDutyRecords(dutyID, sources, file);
}

}  // namespace shift
