// The hand-over's shift export and summary, members of the server context.
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "CDutyReport.h"
#include "CServerContext.h"
#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "com/variant.h"
#include "common_settings/InstallSettings.h"
#include "common_shift/CRecordTransfer.h"
#include "common_shift/ShiftDataFile.h"

namespace {

namespace fs = std::filesystem;

constexpr LONG kConnectUnspecified = -1;

// A fresh copy of the template; a stale log beside the old file goes first, since SQLite would
// replay it into the copy.
bool CopyTemplate(const std::string& from, const std::string& to) {
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::remove(to + suffix, error);
        if (error) return false;
    }
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

LONG LongOf(const com::Variant& value) {
    com::Variant converted(value);
    if (converted.vt != VT_I4) {
        if (HRESULT hr = VariantChangeType(&converted, &converted, 0, VT_I4); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return converted.lVal;
}

CY MoneyOf(const com::Variant& value) {
    if (value.vt == VT_NULL) return CY{0};
    com::Variant converted(value);
    if (converted.vt != VT_CY) {
        if (HRESULT hr = VariantChangeType(&converted, &converted, 0, VT_CY); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return converted.cyVal;
}

com::Variant FieldValue(const _RecordsetPtr& rows, const char* name) {
    return rows.GetFields().GetItem(com::Variant::FromUtf8(name)).GetValue();
}

}  // namespace

SHORT CServerContext::ExportShift(LONG dutyID, const std::string& path) {
    if (!CopyTemplate(shift::TemplatePath(ProgramFolder), path)) return 0;

    _ConnectionPtr file;
    try {
        if (HRESULT hr = com::CreateInstance(CLSID_Connection, file); FAILED(hr))
            com::RaiseError(hr, IID__Connection);
        InstallSettings install = InstallSettings::Read(ProgramFolder);
        std::string text = shift::ConnectionText(path, install.DatabasePassword);
        file.PutConnectionString(text);
        std::fill(text.begin(), text.end(), '\0');
        file.PutCursorLocation(adUseClient);
        file.Open("", "", "", kConnectUnspecified);
    } catch (const com::ComError&) {
        return 0;
    }
    // The file is made anew at every hand-over and closed (so synced whole) before anyone
    // reads it: a sync per row buys it nothing. Where the level cannot be set it stays.
    try {
        com::Variant affected;
        file.Execute("PRAGMA synchronous=NORMAL", &affected, adCmdText);
    } catch (const com::ComError&) {
    }

    SHORT result = 0;
    try {
        CRecordTransfer transfer;
        bool complete = true;
        bool historyGap = false;
        auto duty = com::MakeOrRaise<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
        if (duty && duty.GetRecordCount() > 0 && transfer.TransferDuty(duty.get(), file.get())) {
            auto users = com::MakeOrRaise<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
                             .ListByDutyID(dutyID, ConnBusiness.get());
            complete = transfer.TransferUser(users.get(), file.get()) != 0;
            if (complete) {
                // Every check-out's use history; one that fails leaves a gap in the archive,
                // so the file is not complete, but the other check-outs are still copied.
                if (users.GetRecordCount() > 0) users.MoveFirst();
                while (!users.GetEOF()) {
                    const LONG checkOut = LongOf(FieldValue(users, "CheckOutID"));
                    auto history = com::MakeOrRaise<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB)
                                       .ListByCheckID(checkOut, ConnBusiness.get());
                    if (!transfer.TransferUseHistory(history.get(), file.get())) historyGap = true;
                    users.MoveNext();
                }
            }
            auto step = [&](auto&& list, shift::TableIndex table) {
                if (!complete) return;
                _RecordsetPtr rows = list();
                complete = transfer.Transfer(table, rows.get(), file.get()) != 0;
            };
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
                },
                shift::kBadDebts);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
                },
                shift::kCashIncome);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_EventBPtr>(CLSID_bus_EventB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
                },
                shift::kEvent);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
                },
                shift::kRsvIncome);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_StafferUseHistoryBPtr>(
                               CLSID_bus_StafferUseHistoryB)
                        .ListByDutyID(dutyID, ConnBusiness.get());
                },
                shift::kStafferUse);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_SellOPtr>(CLSID_bus_SellO)
                        .ListByDutyID(dutyID, ConnCommodity.get());
                },
                shift::kSell);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM)
                        .ListByDutyID(dutyID, ConnMember.get());
                },
                shift::kRsvConsume);
            step(
                [&] {
                    return com::MakeOrRaise<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
                        .ListByDutyID(dutyID, ConnMember.get());
                },
                shift::kRsvSale);
            result = complete && !historyGap ? 1 : 0;
        }
    } catch (const com::ComError&) {
        result = 0;
    }
    // Closed before anyone (the upload) reads the file, so what is on disk is whole.
    try {
        file.Close();
    } catch (const com::ComError&) {
        result = 0;
    }
    return result;
}

SHORT CServerContext::WriteDutyReport(const std::string& baseName, _Recordset* duty,
                                      const std::string& path) {
    if (!duty) return 0;
    _RecordsetPtr rows(duty);
    if (rows.GetRecordCount() == 0) return 0;
    auto cash = com::MakeOrRaise<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    auto sell = com::MakeOrRaise<Ibus_SellOPtr>(CLSID_bus_SellO);
    auto rsv = com::MakeOrRaise<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);

    std::int64_t sums[13] = {};
    // Per income type: where its amount due and its amount received go (-1: not shown).
    const struct {
        SHORT type;
        int due, received;
    } kinds[] = {{1, 0, 1}, {2, 2, 3}, {4, -1, 4}, {7, -1, 7}, {5, -1, 5}, {6, -1, 6}, {8, -1, 8}};
    auto add = [&](const _RecordsetPtr& total, int due, int received) {
        if (!total || total.GetRecordCount() == 0) return;
        const CY result = MoneyOf(FieldValue(total, "TotalResultMoney"));
        const CY fact = MoneyOf(FieldValue(total, "TotalFactMoney"));
        if (due >= 0) sums[due] += result.int64;
        sums[received] += fact.int64;
    };
    rows.MoveFirst();
    while (!rows.GetEOF()) {
        const LONG dutyID = LongOf(FieldValue(rows, "DutyID"));
        for (const auto& kind : kinds)
            add(cash.CalcTotalMoneyByType(dutyID, kind.type, ConnBusiness.get()), kind.due,
                kind.received);
        add(cash.CalcTotalMoneyByDutyID(dutyID, ConnBusiness.get()), 9, 10);
        sums[12] += sell.CalcTotalMoneyByDutyID(dutyID, ConnCommodity.get()).int64;
        sums[11] += rsv.CalcTotalMoneyByDutyID(dutyID, ConnBusiness.get()).int64;
        rows.MoveNext();
    }
    std::vector<std::string> summary;
    for (const std::int64_t sum : sums)
        summary.push_back("￥" + CurrencyUtil.GetCYString(CY{sum}).utf8());
    return CDutyReport().BuildDutyReportHtml(baseName, duty, summary, path, CurrencyUtil);
}
