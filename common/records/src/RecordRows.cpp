/*
 * Fills list controls from recordsets that the caller's read function supplies, and returns
 * counts, sums or a closing text about the rows shown. The row functions share one order: insert
 * the list's own columns, let DutyTail add its two, read the recordset, bind the fields, then walk
 * to EOF appending one line of cells per record. The withDuty flag marks a query result: it
 * switches on the DutyTail columns and, where Reads is used, makes missing texts and amounts
 * acceptable. Cells are matched to headings by position alone, so headings, field names and cell
 * lists have to change together.
 */
#include "common_records/RecordRows.h"

#include <array>
#include <optional>
#include <vector>

#include "YarrickPtr.h"
#include "common_binding/Binding.h"

#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using reports::AddMoney;
using reports::PageValues;

namespace records {

namespace {

// Money texts without the "￥", as the closing texts put them.
std::string Digits(const PageValues& values, CY amount) {
    // Cuts the sign by its length in bytes, not as one character, so "￥12.50" becomes "12.50". It
    // relies on Money putting that sign first.
    return values.Money(amount).substr(std::string("￥").size());
}

}  // namespace

std::string RecordCount(LONG count) { return "记录数目:" + std::to_string(count) + "条"; }

namespace {

// The query results show each record's duty date and cafe after its own cells.
class DutyTail {
public:
    DutyTail(CListCtrl& list, bool shown) : shown_(shown) {
        if (!shown_) return;
        // The tail goes behind the columns present at this moment, so the object has to be made
        // after the list's own columns are inserted. Made earlier, it would put the date and cafe
        // headings first while Append still puts their cells last.
        const int columns = list.GetColumnCount();
        list.InsertColumn(columns, "班次日期", LVCFMT_LEFT, 91);
        list.InsertColumn(columns + 1, "网吧名称", LVCFMT_LEFT, 140);
    }
    void Bind(const _RecordsetPtr& rows) {
        // Separate from the constructor because the recordset does not exist yet when the headings
        // are made. Without the tail the two fields are never looked up, so the recordset need not
        // have them.
        if (shown_)
            fields_.emplace(rows, std::initializer_list<const char*>{"DutyDate", "PubTitle"});
    }
    void Append(std::vector<std::string>& cells) const {
        // Tests the bound fields and not shown_, so a tail that is hidden or not yet bound adds no
        // cells.
        if (!fields_) return;
        // The duty date must be present in a query result and raises on NULL; only the cafe title
        // may be missing.
        cells.push_back(PageValues::Day(fields_->Date(0)));
        cells.push_back(fields_->TextOrEmpty(1));
    }

private:
    bool shown_;
    std::optional<RecordFields> fields_;
};

// The duty's lists raise on a NULL where a record must hold a value; the query results show an
// empty text and a zero amount.
class Reads {
public:
    Reads(const RecordFields& fields, bool lenient) : fields_(fields), lenient_(lenient) {}
    std::string Text(std::size_t field) const {
        return lenient_ ? fields_.TextOrEmpty(field) : fields_.Text(field);
    }
    CY Money(std::size_t field) const {
        return lenient_ ? fields_.MoneyOrZero(field) : fields_.Money(field);
    }

private:
    // Held by reference: the RecordFields object has to outlive this one, as the locals in the row
    // functions do.
    const RecordFields& fields_;
    bool lenient_;
};

}  // namespace

// Reads leniently whatever withDuty says, apart from the duty number, which raises on NULL. Only
// the count of the result is filled; no amount is added to its sum.
ListedRows ListBadDebtRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                           int amountWidth, bool withDuty) {
    InsertColumns(list, {{"用户编号", 70},
                         {"用户类型", 84},
                         {"坏帐原因", 126},
                         {"开始时间", 126},
                         {"结束时间", 126},
                         {"上机消费金额", amountWidth},
                         {"小卖部消费金额", amountWidth},
                         {"班次标识", 84}});
    DutyTail tail(list, withDuty);
    // Read after the headings are in place, so an empty recordset still leaves a list with its
    // columns.
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    // The position of a name in this list is the index used below: 3 and 4 are the times, 5 and 6
    // the amounts, 7 the duty number.
    const RecordFields debt(rows, {"UserID", "UserType", "Reason", "BeginTm", "EndTm",
                                   "ComputerConsume", "ServiceConsume", "DutyID"});
    tail.Bind(rows);
    // A debt the desk could not complete may lack its texts or times: shown empty.
    auto moment = [&](std::size_t field) {
        // The NULL test has to come first, since Date raises on a NULL.
        return debt.IsNull(field) ? std::string() : PageValues::Moment(debt.Date(field));
    };
    ListedRows listed;
    std::vector<std::string> cells;
    // Starts at the row where the recordset stands and leaves it at EOF, so the rows can be walked
    // once per read.
    for (; !rows.GetEOF(); rows.MoveNext()) {
        cells = {debt.TextOrEmpty(0),
                 debt.TextOrEmpty(1),
                 debt.TextOrEmpty(2),
                 moment(3),
                 moment(4),
                 values.Money(debt.MoneyOrZero(5)),
                 values.Money(debt.MoneyOrZero(6)),
                 std::to_string(debt.Long(7))};
        tail.Append(cells);
        // The current item count as index puts the row at the end and keeps the order of the
        // recordset.
        list.InsertItem(list.GetItemCount(), cells);
        ++listed.count;
    }
    return listed;
}

std::string ListBadDebts(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                         int amountWidth) {
    return RecordCount(ListBadDebtRows(list, holder, read, amountWidth, false).count);
}

// With withDuty a missing event name or principal becomes an empty text; without it the same NULL
// raises. Level, time and duty number are required in both cases, and the remark may be missing in
// both.
ListedRows ListEventRows(CListCtrl& list, const ReadRecords& read, bool withDuty) {
    InsertColumns(list, {{"事件名称", 126},
                         {"关注级别", 70},
                         {"时间", 126},
                         {"负责人", 84},
                         {"备注", 126},
                         {"班次标识", 84}});
    DutyTail tail(list, withDuty);
    const _RecordsetPtr rows = read();
    const RecordFields event(rows,
                             {"EventName", "EventLevel", "Tm", "Principal", "Remark", "DutyID"});
    tail.Bind(rows);
    const Reads reads(event, withDuty);
    ListedRows listed;
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        cells = {reads.Text(0), std::to_string(event.Short(1)), PageValues::Moment(event.Date(2)),
                 reads.Text(3), event.TextOrEmpty(4),           std::to_string(event.Long(5))};
        tail.Append(cells);
        list.InsertItem(list.GetItemCount(), cells);
        ++listed.count;
    }
    return listed;
}

std::string ListEvents(CListCtrl& list, const ReadRecords& read) {
    return RecordCount(ListEventRows(list, read, false).count);
}

ListedRows ListStafferUseRows(CListCtrl& list, const ReadRecords& read, bool withDuty) {
    InsertColumns(list,
                  {{"工作人员编号", 84}, {"开始时间", 126}, {"结束时间", 126}, {"班次标识", 84}});
    DutyTail tail(list, withDuty);
    const _RecordsetPtr rows = read();
    const RecordFields use(rows, {"UserID", "BeginTm", "EndTm", "DutyID"});
    tail.Bind(rows);
    // Only the staff number is affected by the lenient reading; both times and the duty number
    // raise on NULL even in a query result.
    const Reads reads(use, withDuty);
    ListedRows listed;
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        cells = {reads.Text(0), PageValues::Moment(use.Date(1)), PageValues::Moment(use.Date(2)),
                 std::to_string(use.Long(3))};
        tail.Append(cells);
        list.InsertItem(list.GetItemCount(), cells);
        ++listed.count;
    }
    return listed;
}

std::string ListStafferUse(CListCtrl& list, const ReadRecords& read) {
    return RecordCount(ListStafferUseRows(list, read, false).count);
}

ListedRows ListRsvIncomeRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                             bool withDuty) {
    InsertColumns(list, {{"会员编号", 84},
                         {"会员类型", 91},
                         {"消费金额", 98},
                         {"结帐时间", 133},
                         {"班次标识", 91}});
    DutyTail tail(list, withDuty);
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields consume(rows, {"UserID", "UserType", "SubMoney", "Tm", "DutyID"});
    tail.Bind(rows);
    const Reads reads(consume, withDuty);
    ListedRows listed;
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        // Read once and used for both the cell and the sum, so the two cannot differ; a NULL
        // accepted in a query result counts as zero in both.
        const CY amount = reads.Money(2);
        cells = {reads.Text(0), reads.Text(1), values.Money(amount),
                 PageValues::Moment(consume.Date(3)), std::to_string(consume.Long(4))};
        tail.Append(cells);
        list.InsertItem(list.GetItemCount(), cells);
        ++listed.count;
        listed.sum = AddMoney(listed.sum, amount);
    }
    return listed;
}

// The total in the closing text is the one that read reports through its argument, not the sum of
// the listed rows.
std::string ListRsvIncome(CListCtrl& list, const IRecordsHolder& holder,
                          const std::function<_RecordsetPtr(CY& total)>& read) {
    CY total{0};
    // The lambda passes total by reference, and it is set only when the row function calls read.
    // The closing text therefore has to be built after this call.
    const ListedRows listed = ListRsvIncomeRows(
        list, holder, [&] { return read(total); }, false);
    const PageValues values(holder.Currency());
    return RecordCount(listed.count) + "     累计金额：￥" + Digits(values, total);
}

ListedRows ListSellRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                        bool withDuty) {
    InsertColumns(list, {{"商品名称", 105},
                         {"单价", 70},
                         {"数量", 70},
                         {"总金额", 84},
                         {"结算方式", 105},
                         {"结算时间", 126},
                         {"结帐编号", 70},
                         {"备注", 175},
                         {"班次标识", 84}});
    DutyTail tail(list, withDuty);
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields sale(rows, {"CommodityName", "UnitPriceAfterDiscount", "Quantity",
                                   "PaymentMode", "DealTm", "CheckOutID", "Remark", "DutyID"});
    tail.Bind(rows);
    const Reads reads(sale, withDuty);
    ListedRows listed;
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        // The unit price after discount; the line amount is worked out from it here and not read
        // from the record. A price of 2.50 and a quantity of 3 show 7.50 and add 7.50 to the sum.
        const CY price = reads.Money(1);
        const SHORT quantity = sale.Short(2);
        // Whatever the payment mode, every sale counts in the sum.
        const CY line = reports::TimesQuantity(price, quantity);
        cells = {reads.Text(0),
                 values.Money(price),
                 std::to_string(quantity),
                 values.Money(line),
                 holder.GetPaymentModeName(sale.Short(3)),
                 PageValues::Moment(sale.Date(4)),
                 std::to_string(sale.Long(5)),
                 sale.TextOrEmpty(6),
                 std::to_string(sale.Long(7))};
        tail.Append(cells);
        list.InsertItem(list.GetItemCount(), cells);
        ++listed.count;
        listed.sum = AddMoney(listed.sum, line);
    }
    return listed;
}

// Takes its total from the rows just listed, unlike ListRsvIncome, whose read function delivers
// one.
std::string ListSells(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read) {
    const ListedRows listed = ListSellRows(list, holder, read, false);
    const PageValues values(holder.Currency());
    return RecordCount(listed.count) + "     累计金额：￥" + Digits(values, listed.sum);
}

// Makes the headings for the cells of UserInfoCells::Read, in the same order. Nine columns come
// from the first list and eleven from titles, twenty in all, and forResult adds the duty date and
// cafe as two more. The flag has to agree with withDutyAndPub of the UserInfoCells object that
// fills the list.
void InsertUserInfoColumns(CListCtrl& list, bool forResult) {
    InsertColumns(list, {{"结帐编号", 84},
                         {"用户编号", 91},
                         {"用户类型", 84},
                         {"姓名", 105},
                         {"证件类型", 84},
                         {"证件编号", 84},
                         {"单位名称", 84},
                         {"国家名", 84},
                         {"详细描述", 105}});
    // The result dialog gives the amounts room; the duty's list keeps them narrow.
    const std::array<int, 8> amounts = forResult
                                           ? std::array<int, 8>{98, 98, 126, 98, 112, 70, 70, 70}
                                           : std::array<int, 8>{70, 70, 70, 70, 70, 70, 70, 70};
    const char* const titles[] = {"登记时间",
                                  "现金预付款",
                                  "储值卡预付款",
                                  "储值卡剩余金额(消费前)",
                                  "上机消费金额",
                                  "小卖部商品消费金额",
                                  "结帐时储值卡扣去(退还)金额",
                                  "结帐时现金找零(支付)金额",
                                  "结帐时实际现金找零(支付)金额",
                                  "结帐时间",
                                  "班次标识"};
    // Counting on from the present columns keeps the indexes right if the first block of headings
    // grows or shrinks.
    int column = list.GetColumnCount();
    list.InsertColumn(column++, titles[0], LVCFMT_LEFT, 126);
    // The eight widths belong to titles 1 to 8; title 0 and titles 9 and 10 stand outside the loop
    // because they are not amounts.
    for (std::size_t i = 0; i < amounts.size(); ++i)
        list.InsertColumn(column++, titles[i + 1], LVCFMT_LEFT, amounts[i]);
    list.InsertColumn(column++, titles[9], LVCFMT_LEFT, 126);
    list.InsertColumn(column++, titles[10], LVCFMT_LEFT, 84);
    if (forResult) {
        list.InsertColumn(column++, "班次日期", LVCFMT_LEFT, 91);
        list.InsertColumn(column, "网吧名称", LVCFMT_LEFT, 140);
    }
}

std::string ListUserInfo(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read) {
    InsertUserInfoColumns(list, false);
    const _RecordsetPtr rows = read();
    // Gets the same false as InsertUserInfoColumns above, so each row has twenty cells for twenty
    // columns.
    const UserInfoCells user(rows, holder, false);
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        user.Read(cells);
        list.InsertItem(list.GetItemCount(), cells);
    }
    // The number comes from the recordset and not from the loop, so read has to return one whose
    // cursor knows its record count.
    return RecordCount(rows.GetRecordCount());
}

// Looks up the fields once for the whole recordset; Read then takes the values of whichever row is
// current. The order of the names fixes the numbers that Read uses. The duty date and cafe are
// looked up only on request, so a recordset without them can be used with withDutyAndPub false.
UserInfoCells::UserInfoCells(const _RecordsetPtr& rows, const IRecordsHolder& holder,
                             bool withDutyAndPub)
    : holder_(holder),
      values_(holder.Currency()),
      user_(rows, {"CheckOutID",     "UserID",          "UserType",
                   "Name",           "CertificateType", "CertificateID",
                   "Company",        "Country",         "Detail",
                   "RegisterTm",     "AdvPaymentCash",  "AdvPaymentRsv",
                   "RemainRsvMoney", "ComputerConsume", "ServiceConsume",
                   "ChangeOfRsv",    "PaymentByCash",   "FactPaymentByCash",
                   "PaymentTm",      "DutyID"}),
      more_(withDutyAndPub ? std::optional<RecordFields>(
                                 std::in_place, rows,
                                 std::initializer_list<const char*>{"DutyDate", "PubTitle"})
                           : std::nullopt) {}

void UserInfoCells::Read(std::vector<std::string>& cells) const {
    // The caller reuses one vector for all rows; without the clearing, each row would also carry
    // the cells of those before it.
    cells.clear();
    cells.push_back(std::to_string(user_.Long(0)));
    // The user number and type raise on NULL, while the descriptive texts after them may be
    // missing and show as empty.
    cells.push_back(user_.Text(1));
    cells.push_back(user_.Text(2));
    cells.push_back(user_.TextOrEmpty(3));
    cells.push_back(holder_.GetCertificateTypeName(user_.TextOrEmpty(4)));
    for (std::size_t field = 5; field <= 8; ++field) cells.push_back(user_.TextOrEmpty(field));
    // A check-out without a registration has the date 0: no time shown.
    const DATE registered = user_.DateOrZero(9);
    cells.push_back(registered == 0 ? std::string() : PageValues::Moment(registered));
    // Fields 10 to 17 are the eight amounts, in the order of their headings; a NULL shows as a
    // zero amount.
    for (std::size_t field = 10; field <= 17; ++field)
        cells.push_back(values_.Money(user_.MoneyOrZero(field)));
    cells.push_back(PageValues::Moment(user_.Date(18)));
    cells.push_back(std::to_string(user_.Long(19)));
    // Tests the optional itself, so the number of cells follows what the constructor was told.
    if (more_) {
        cells.push_back(PageValues::Day(more_->Date(0)));
        cells.push_back(more_->TextOrEmpty(1));
    }
}

void InsertUseHistoryColumns(CListCtrl& list) {
    InsertColumns(list, {{"开始时间", 126},
                         {"结束时间", 126},
                         {"使用方式", 70},
                         {"机器编号", 70},
                         {"机器类型", 84},
                         {"IP地址", 105}});
}

void ListUseHistory(CListCtrl& list, const IRecordsHolder& holder, LONG checkOutID) {
    InsertUseHistoryColumns(list);
    AddUseHistoryRows(list, holder, checkOutID);
}

// Inserts no headings itself, so the six columns of InsertUseHistoryColumns have to be in the list
// already.
void AddUseHistoryRows(CListCtrl& list, const IRecordsHolder& holder, LONG checkOutID) {
    const auto history = CreateForCall<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB);
    const _RecordsetPtr uses = history.ListByCheckID(checkOutID, holder.BusinessConnection());
    const RecordFields use(uses,
                           {"BeginTm", "EndTm", "UseMode", "MachineID", "MachineType", "IPAddr"});
    for (; !uses.GetEOF(); uses.MoveNext()) {
        const DATE begin = use.Date(0);
        const DATE end = use.Date(1);
        const SHORT mode = use.Short(2);
        const std::string machine = use.TextOrEmpty(3);
        // A use without a machine type asks for the type -1, which no list normally holds.
        const SHORT type = use.ShortOr(4, -1);
        AddRow(list,
               {PageValues::Moment(begin), PageValues::Moment(end), holder.GetUseModeName(mode),
                machine, holder.GetMachineTypeName(type), use.TextOrEmpty(5)});
    }
}

// Lists either one income type or, with kEveryIncomeType, all of them. The choice is made here,
// row by row, so read may return records of other types too. The count and both sums cover only
// the rows that are shown.
IncomeSums ListIncomeOfType(CListCtrl& list, const IRecordsHolder& holder,
                            const IncomeColumns& columns, const ReadRecords& read, bool withDuty) {
    InsertColumns(list, {{"收入来源", columns.firstWidth},
                         {columns.dueTitle, 91},
                         {columns.receivedTitle, 98},
                         {"结算时间", 133},
                         {"用户编号", 91},
                         {"用户类型", 91},
                         {"班次标识", 91}});
    DutyTail tail(list, withDuty);
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields income(
        rows, {"IncomeType", "ResultMoney", "FactMoney", "Tm", "UserID", "UserType", "DutyID"});
    tail.Bind(rows);
    const Reads reads(income, withDuty);
    // Looked up once, because with a single type each row shown has the same name; with every type
    // the name is looked up per row instead.
    const std::string typeName = holder.GetIncomeTypeName(columns.type);
    IncomeSums sums;
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT type = income.Short(0);
        // Skips before the amounts are read, so a NULL amount in a record of another type does not
        // raise. MoveNext stands in the loop header and still runs after continue.
        if (columns.type != kEveryIncomeType && type != columns.type) continue;
        const CY due = reads.Money(1);
        const CY received = reads.Money(2);
        ++sums.count;
        cells = {columns.type == kEveryIncomeType ? holder.GetIncomeTypeName(type) : typeName,
                 values.Money(due),
                 values.Money(received),
                 PageValues::Moment(income.Date(3)),
                 income.TextOrEmpty(4),
                 income.TextOrEmpty(5),
                 std::to_string(income.Long(6))};
        tail.Append(cells);
        list.InsertItem(list.GetItemCount(), cells);
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    return sums;
}

// Adds the records up by type in byType, then shows one row for each entry of order and a total
// below. byType is handed back to the caller and also holds types that order leaves out; the
// totals cover only the types in order.
std::string ListIncomeSummary(CListCtrl& list, const IRecordsHolder& holder,
                              const ReadRecords& read, std::span<const SHORT> order,
                              std::array<IncomeSums, 9>& byType) {
    InsertColumns(list,
                  {{"收入来源", 140}, {"应收款总额", 98}, {"实收款总额", 98}, {"记录数目", 133}});
    const _RecordsetPtr rows = read();
    // Cleared after the read, so if read throws, the caller's earlier figures stay; otherwise
    // nothing from a previous call is added in.
    byType = {};
    const RecordFields income(rows, {"IncomeType", "ResultMoney", "FactMoney"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT type = income.Short(0);
        // Both amounts are read before the type is tested, so a NULL in either raises even for a
        // record that would be left out.
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        // Only the named types are summed; 3 and unknown codes are read and left out.
        if (type < 1 || type > 8 || type == 3) continue;
        // The type is the index itself, which is why nine slots serve types up to 8; slots 0 and 3
        // stay at zero.
        IncomeSums& sums = byType[static_cast<std::size_t>(type)];
        ++sums.count;
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    const PageValues values(holder.Currency());
    CY totalDue{0};
    CY totalReceived{0};
    for (SHORT type : order) {
        // The index is not checked, so the entries of order have to lie between 0 and 8. A type
        // without records shows a zero row, and a type named twice would count twice in the
        // totals.
        const IncomeSums& sums = byType[static_cast<std::size_t>(type)];
        AddRow(list, {holder.GetIncomeTypeName(type), values.Money(sums.due),
                      values.Money(sums.received), std::to_string(sums.count)});
        totalDue = AddMoney(totalDue, sums.due);
        totalReceived = AddMoney(totalReceived, sums.received);
    }
    // Three cells for four columns: the separator and the total row leave the record count blank.
    AddRow(list, {"---------------------", "--------------", "--------------"});
    AddRow(list, {"合计", values.Money(totalDue), values.Money(totalReceived)});
    return "现金应收款总额：￥" + Digits(values, totalDue) + "     现金实收款总额：￥" +
           Digits(values, totalReceived);
}

}  // namespace records
