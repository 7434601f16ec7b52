#include "ShiftTransfer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "com/variant.h"
#include "common_records/RecordFields.h"
#include "common_shift/CRecordTransfer.h"
#include "common_shift/ShiftDataFile.h"
#include "common_shift/ShiftExport.h"

namespace ledgrane {

namespace {

namespace fs = std::filesystem;

_RecordsetPtr Select(_Connection* connection, const char* text) {
    com::Variant affected;
    return shift::Required(_ConnectionPtr(connection).Execute(text, &affected, adCmdText));
}

// The copies of the import, in their order, each the whole result of its query on the file.
constexpr std::pair<shift::TableIndex, const char*> kImportCopies[] = {
    {shift::kDuty, "SELECT * FROM BusTab_Duty"},
    {shift::kUser, "SELECT * FROM BusTab_User"},
    {shift::kUseHistory,
     "SELECT CheckOutID,BeginTm,EndTm,UseMode,MachineID,MachineType,IPAddr FROM "
     "BusTab_UseHistory"},
    {shift::kBadDebts,
     "SELECT PubTitle,DutyDate,DutyID,UserID,UserType,BeginTm,EndTm,ComputerConsume,"
     "ServiceConsume,Reason FROM BusTab_BadDebts"},
    {shift::kCashIncome,
     "SELECT PubTitle,Tm,DutyDate,DutyID,IncomeType,UserID,UserType,ResultMoney,FactMoney FROM "
     "BusTab_CashIncome"},
    {shift::kEvent,
     "SELECT PubTitle,DutyDate,DutyID,Tm,Principal,EventName,Remark,EventLevel FROM "
     "BusTab_Event"},
    {shift::kRsvIncome,
     "SELECT PubTitle,Tm,DutyDate,DutyID,UserID,UserType,SubMoney FROM BusTab_RsvIncome"},
    {shift::kStafferUse,
     "SELECT PubTitle,DutyDate,DutyID,UserID,BeginTm,EndTm FROM BusTab_StafferUse"},
    {shift::kSell,
     "SELECT CheckOutID,PubTitle,DutyID,DutyDate,DealTm,CommodityName,UnitPriceAfterDiscount,"
     "Quantity,PaymentMode,Remark FROM ComTab_Sell"},
    {shift::kRsvConsume,
     "SELECT MemberID,EventTm,AddMoney,DutyID,PubTitle,Settlement,Flag FROM MemTab_RsvConsume"},
    {shift::kRsvSale,
     "SELECT MemberID,EventTm,AddMoney,Event,DutyID,PubTitle,Settlement,Flag FROM "
     "MemTab_RsvSale"},
};

// A transaction of one connection, and what becomes of it when it is left without Commit: the
// archive's of an import is rolled back (1); the renumbering a pass writes into the file is
// committed, so that it stays as each statement alone would have left it (3), without a
// commit per statement.
class Transaction {
public:
    enum class Unfinished { RolledBack, Committed };
    Transaction(_Connection* connection, Unfinished unfinished)
        : connection_(connection), unfinished_(unfinished) {
        connection_.BeginTrans();
    }
    ~Transaction() {
        if (!open_) return;
        if (unfinished_ == Unfinished::Committed && Ended([this] { connection_.CommitTrans(); }))
            return;
        Ended([this] { connection_.RollbackTrans(); });
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // A commit that fails leaves the transaction to the destructor.
    void Commit() {
        connection_.CommitTrans();
        open_ = false;
    }

private:
    template <class End>
    static bool Ended(const End& end) {
        try {
            end();
            return true;
        } catch (const com::ComError&) {
            return false;  // the engine rolls back what is left when the connection goes
        }
    }

    _ConnectionPtr connection_;
    Unfinished unfinished_;
    bool open_ = true;
};

struct FileDuty {
    LONG id;
    std::string pubTitle;
};

// The numbers of a query's one column; NULLs are left out by the query.
std::unordered_set<LONG> Numbers(_Connection* connection, const char* column,
                                 const std::string& query) {
    std::unordered_set<LONG> numbers;
    const _RecordsetPtr rows = Select(connection, query.c_str());
    const records::RecordFields fields(rows, {column});
    if (rows.GetRecordCount() > 0) rows.MoveFirst();
    for (; !rows.GetEOF(); rows.MoveNext()) numbers.insert(fields.Long(0));
    return numbers;
}

// The numbers a check-out that moves may not take (2): the archive's, the file's and those
// given in this import. Numbers are only ever added, so a run of taken numbers, once crossed,
// is jumped over by the next search that reaches it.
class TakenCheckOuts {
public:
    std::unordered_set<LONG> archived, inFile, given;

    bool Taken(LONG number) const {
        return archived.count(number) != 0 || inFile.count(number) != 0 || given.count(number) != 0;
    }
    LONG FirstFreeFrom(LONG number) {
        std::vector<LONG> crossed;
        while (Taken(number)) {
            crossed.push_back(number);
            const auto known = beyond_.find(number);
            number = known != beyond_.end() ? known->second : number + 1;
        }
        for (const LONG taken : crossed) beyond_[taken] = number;
        return number;
    }

private:
    std::unordered_map<LONG, LONG> beyond_;  // a taken number -> where its run ended
};

}  // namespace

bool RenumberDuties(_Connection* file, const CDatabaseHolder& holder,
                    const ReplaceQuestion& replace) {
    std::vector<FileDuty> duties;
    std::set<LONG> inFile;
    {
        const _RecordsetPtr rows = Select(file, "SELECT * FROM BusTab_Duty");
        const records::RecordFields fields(rows, {"DutyID", "PubTitle"});
        if (rows.GetRecordCount() > 0) rows.MoveFirst();
        for (; !rows.GetEOF(); rows.MoveNext()) {
            duties.push_back({fields.Long(0), fields.TextOrEmpty(1)});
            inFile.insert(duties.back().id);
        }
    }
    _Connection* archive = holder.m_pConn.get();
    const auto exchange = com::MakeOrRaise<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    // The archive's duty numbers read once, not looked up number by number; kept as the pass
    // removes duties from the archive.
    std::unordered_set<LONG> archived =
        Numbers(archive, "DutyID", "SELECT DutyID FROM BusTab_Duty WHERE DutyID IS NOT NULL");
    Transaction renumbering(file, Transaction::Unfinished::Committed);
    bool allowed = false;
    for (const FileDuty& duty : duties) {
        if (archived.count(duty.id) == 0) continue;
        if (holder.DutyExists(duty.pubTitle, duty.id)) {
            if (!allowed) {
                if (!replace(duty.id)) return false;
                allowed = true;
            }
            exchange.Remove(duty.id, archive);
            archived.erase(duty.id);
            continue;
        }
        LONG number = duty.id + 1;
        while (inFile.count(number) != 0 || archived.count(number) != 0) ++number;
        holder.RenumberDuty(file, duty.id, number);
        inFile.erase(duty.id);
        inFile.insert(number);
    }
    renumbering.Commit();
    return true;
}

void RenumberCheckOuts(_Connection* file, const CDatabaseHolder& holder) {
    std::vector<LONG> checkOuts;
    {
        // In the file's row order: it decides which moved check-out takes which free number.
        const _RecordsetPtr rows =
            Select(file, "SELECT CheckOutID FROM BusTab_User ORDER BY rowid");
        const records::RecordFields fields(rows, {"CheckOutID"});
        if (rows.GetRecordCount() > 0) rows.MoveFirst();
        for (; !rows.GetEOF(); rows.MoveNext()) checkOuts.push_back(fields.Long(0));
    }
    if (checkOuts.empty()) return;
    TakenCheckOuts taken;
    taken.inFile.insert(checkOuts.begin(), checkOuts.end());
    // The archive's numbers from the file's lowest up, read once rather than one lookup per
    // number: every number a search tries lies there, and the pass writes only the file.
    taken.archived =
        Numbers(holder.m_pConn.get(), "CheckOutID",
                "SELECT CheckOutID FROM BusTab_User WHERE CheckOutID >= " +
                    std::to_string(*std::min_element(checkOuts.begin(), checkOuts.end())));
    Transaction renumbering(file, Transaction::Unfinished::Committed);
    for (const LONG old : checkOuts) {
        // A check-out keeps its number unless the archive holds it or this import gave it.
        if (taken.archived.count(old) == 0 && taken.given.count(old) == 0) continue;
        const LONG number = taken.FirstFreeFrom(old + 1);
        holder.RenumberCheckOutID(file, old, number);
        taken.given.insert(number);
    }
    renumbering.Commit();
}

bool IsArchiveFile(const std::string& chosen, const std::string& programFolder) {
    return shift::IsSameFile(chosen, (fs::path(programFolder) / "Database" / "Stat.mdb").string());
}

bool WriteShiftData(const _RecordsetPtr& duties, _Connection* archive, _Connection* file) {
    CRecordTransfer transfer;
    if (duties.GetRecordCount() > 0) duties.MoveFirst();
    if (!transfer.TransferDuty(duties.get(), file)) return false;
    const records::RecordFields dutyFields(duties, {"DutyID"});
    duties.MoveFirst();
    const auto userInfo = com::MakeOrRaise<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB);
    const auto useHistory = com::MakeOrRaise<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB);
    for (; !duties.GetEOF(); duties.MoveNext()) {
        const LONG duty = dutyFields.Long(0);
        const _RecordsetPtr users = shift::Required(userInfo.ListByDutyID(duty, archive));
        if (!transfer.TransferUser(users.get(), file)) return false;
        const records::RecordFields userFields(users, {"CheckOutID"});
        if (users.GetRecordCount() > 0) users.MoveFirst();
        for (; !users.GetEOF(); users.MoveNext()) {
            const _RecordsetPtr history =
                shift::Required(useHistory.ListByCheckID(userFields.Long(0), archive));
            if (!transfer.TransferUseHistory(history.get(), file)) return false;
        }
        const std::pair<shift::TableIndex, std::function<_RecordsetPtr()>> lists[] = {
            {shift::kBadDebts,
             [&] {
                 return com::MakeOrRaise<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kCashIncome,
             [&] {
                 return com::MakeOrRaise<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kEvent,
             [&] {
                 return com::MakeOrRaise<Ibus_EventBPtr>(CLSID_bus_EventB)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kRsvIncome,
             [&] {
                 return com::MakeOrRaise<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kStafferUse,
             [&] {
                 return com::MakeOrRaise<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kSell,
             [&] {
                 return com::MakeOrRaise<Ibus_SellOPtr>(CLSID_bus_SellO)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kRsvConsume,
             [&] {
                 return com::MakeOrRaise<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM)
                     .ListByDutyID(duty, archive);
             }},
            {shift::kRsvSale,
             [&] {
                 return com::MakeOrRaise<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
                     .ListByDutyID(duty, archive);
             }},
        };
        for (const auto& [table, list] : lists) {
            const _RecordsetPtr rows = shift::Required(list());
            if (!transfer.Transfer(table, rows.get(), file)) return false;
        }
    }
    return true;
}

ImportResult ImportShiftData(_Connection* file, const CDatabaseHolder& holder,
                             const ReplaceQuestion& replace) {
    try {
        const _RecordsetPtr duties = Select(file, "SELECT * FROM BusTab_Duty");
        if (duties.GetRecordCount() == 0) return ImportResult::NoData;
    } catch (const com::ComError&) {
        return ImportResult::BadFormat;
    }
    try {
        _Connection* archive = holder.m_pConn.get();
        Transaction transaction(archive, Transaction::Unfinished::RolledBack);
        if (!RenumberDuties(file, holder, replace)) return ImportResult::Declined;
        RenumberCheckOuts(file, holder);
        CRecordTransfer transfer;
        for (const auto& [table, query] : kImportCopies) {
            const _RecordsetPtr rows = Select(file, query);
            if (!transfer.Transfer(table, rows.get(), archive)) return ImportResult::Failed;
        }
        transaction.Commit();
    } catch (const com::ComError&) {
        return ImportResult::Failed;
    }
    return ImportResult::Imported;
}

}  // namespace ledgrane
