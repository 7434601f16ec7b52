#include "common_records/RecordRows.h"

#include <vector>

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
    return values.Money(amount).substr(std::string("￥").size());
}

}  // namespace

std::string RecordCount(LONG count) { return "记录数目:" + std::to_string(count) + "条"; }

std::string ListBadDebts(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                         int amountWidth) {
    InsertColumns(list, {{"用户编号", 70},
                         {"用户类型", 84},
                         {"坏帐原因", 126},
                         {"开始时间", 126},
                         {"结束时间", 126},
                         {"上机消费金额", amountWidth},
                         {"小卖部消费金额", amountWidth},
                         {"班次标识", 84}});
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields debt(rows, {"UserID", "UserType", "Reason", "BeginTm", "EndTm",
                                   "ComputerConsume", "ServiceConsume", "DutyID"});
    // A debt the desk could not complete may lack its texts or times: shown empty.
    auto moment = [&](std::size_t field) {
        return debt.IsNull(field) ? std::string() : PageValues::Moment(debt.Date(field));
    };
    for (; !rows.GetEOF(); rows.MoveNext()) {
        AddRow(list, {debt.TextOrEmpty(0), debt.TextOrEmpty(1), debt.TextOrEmpty(2), moment(3),
                      moment(4), values.Money(debt.MoneyOrZero(5)),
                      values.Money(debt.MoneyOrZero(6)), std::to_string(debt.Long(7))});
    }
    return RecordCount(rows.GetRecordCount());
}

std::string ListEvents(CListCtrl& list, const ReadRecords& read) {
    InsertColumns(list, {{"事件名称", 126},
                         {"关注级别", 70},
                         {"时间", 126},
                         {"负责人", 84},
                         {"备注", 126},
                         {"班次标识", 84}});
    const _RecordsetPtr rows = read();
    const RecordFields event(rows,
                             {"EventName", "EventLevel", "Tm", "Principal", "Remark", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        AddRow(list,
               {event.Text(0), std::to_string(event.Short(1)), PageValues::Moment(event.Date(2)),
                event.Text(3), event.TextOrEmpty(4), std::to_string(event.Long(5))});
    }
    return RecordCount(rows.GetRecordCount());
}

std::string ListStafferUse(CListCtrl& list, const ReadRecords& read) {
    InsertColumns(list,
                  {{"工作人员编号", 84}, {"开始时间", 126}, {"结束时间", 126}, {"班次标识", 84}});
    const _RecordsetPtr rows = read();
    const RecordFields use(rows, {"UserID", "BeginTm", "EndTm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        AddRow(list, {use.Text(0), PageValues::Moment(use.Date(1)), PageValues::Moment(use.Date(2)),
                      std::to_string(use.Long(3))});
    }
    return RecordCount(rows.GetRecordCount());
}

std::string ListRsvIncome(CListCtrl& list, const IRecordsHolder& holder,
                          const std::function<_RecordsetPtr(CY& total)>& read) {
    InsertColumns(list, {{"会员编号", 84},
                         {"会员类型", 91},
                         {"消费金额", 98},
                         {"结帐时间", 133},
                         {"班次标识", 91}});
    CY total{0};
    const _RecordsetPtr rows = read(total);
    const PageValues values(holder.Currency());
    const RecordFields consume(rows, {"UserID", "UserType", "SubMoney", "Tm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        AddRow(list, {consume.Text(0), consume.Text(1), values.Money(consume.Money(2)),
                      PageValues::Moment(consume.Date(3)), std::to_string(consume.Long(4))});
    }
    return RecordCount(rows.GetRecordCount()) + "     累计金额：￥" + Digits(values, total);
}

std::string ListSells(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read) {
    InsertColumns(list, {{"商品名称", 105},
                         {"单价", 70},
                         {"数量", 70},
                         {"总金额", 84},
                         {"结算方式", 105},
                         {"结算时间", 126},
                         {"结帐编号", 70},
                         {"备注", 175},
                         {"班次标识", 84}});
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields sale(rows, {"CommodityName", "UnitPriceAfterDiscount", "Quantity",
                                   "PaymentMode", "DealTm", "CheckOutID", "Remark", "DutyID"});
    CY sum{0};
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY price = sale.Money(1);
        const SHORT quantity = sale.Short(2);
        // Whatever the payment mode, every sale counts in the sum.
        const CY line = reports::TimesQuantity(price, quantity);
        AddRow(list,
               {sale.Text(0), values.Money(price), std::to_string(quantity), values.Money(line),
                holder.GetPaymentModeName(sale.Short(3)), PageValues::Moment(sale.Date(4)),
                std::to_string(sale.Long(5)), sale.TextOrEmpty(6), std::to_string(sale.Long(7))});
        sum = AddMoney(sum, line);
    }
    return RecordCount(rows.GetRecordCount()) + "     累计金额：￥" + Digits(values, sum);
}

std::string ListUserInfo(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read) {
    InsertColumns(list, {{"结帐编号", 84},
                         {"用户编号", 91},
                         {"用户类型", 84},
                         {"姓名", 105},
                         {"证件类型", 84},
                         {"证件编号", 84},
                         {"单位名称", 84},
                         {"国家名", 84},
                         {"详细描述", 105},
                         {"登记时间", 126},
                         {"现金预付款", 70},
                         {"储值卡预付款", 70},
                         {"储值卡剩余金额(消费前)", 70},
                         {"上机消费金额", 70},
                         {"小卖部商品消费金额", 70},
                         {"结帐时储值卡扣去(退还)金额", 70},
                         {"结帐时现金找零(支付)金额", 70},
                         {"结帐时实际现金找零(支付)金额", 70},
                         {"结帐时间", 126},
                         {"班次标识", 84}});
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields user(rows, {"CheckOutID",     "UserID",          "UserType",
                                   "Name",           "CertificateType", "CertificateID",
                                   "Company",        "Country",         "Detail",
                                   "RegisterTm",     "AdvPaymentCash",  "AdvPaymentRsv",
                                   "RemainRsvMoney", "ComputerConsume", "ServiceConsume",
                                   "ChangeOfRsv",    "PaymentByCash",   "FactPaymentByCash",
                                   "PaymentTm",      "DutyID"});
    std::vector<std::string> cells;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        cells.clear();
        cells.push_back(std::to_string(user.Long(0)));
        cells.push_back(user.Text(1));
        cells.push_back(user.Text(2));
        cells.push_back(user.TextOrEmpty(3));
        cells.push_back(holder.GetCertificateTypeName(user.TextOrEmpty(4)));
        for (std::size_t field = 5; field <= 8; ++field) cells.push_back(user.TextOrEmpty(field));
        // A check-out without a registration has the date 0: no time shown.
        const DATE registered = user.DateOrZero(9);
        cells.push_back(registered == 0 ? std::string() : PageValues::Moment(registered));
        for (std::size_t field = 10; field <= 17; ++field)
            cells.push_back(values.Money(user.MoneyOrZero(field)));
        cells.push_back(PageValues::Moment(user.Date(18)));
        cells.push_back(std::to_string(user.Long(19)));
        list.InsertItem(list.GetItemCount(), cells);
    }
    return RecordCount(rows.GetRecordCount());
}

IncomeSums ListIncomeOfType(CListCtrl& list, const IRecordsHolder& holder,
                            const IncomeColumns& columns, const ReadRecords& read) {
    InsertColumns(list, {{"收入来源", columns.firstWidth},
                         {columns.dueTitle, 91},
                         {columns.receivedTitle, 98},
                         {"结算时间", 133},
                         {"用户编号", 91},
                         {"用户类型", 91},
                         {"班次标识", 91}});
    const _RecordsetPtr rows = read();
    const PageValues values(holder.Currency());
    const RecordFields income(
        rows, {"IncomeType", "ResultMoney", "FactMoney", "Tm", "UserID", "UserType", "DutyID"});
    const std::string typeName = holder.GetIncomeTypeName(columns.type);
    IncomeSums sums;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        if (income.Short(0) != columns.type) continue;
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        ++sums.count;
        AddRow(list, {typeName, values.Money(due), values.Money(received),
                      PageValues::Moment(income.Date(3)), income.TextOrEmpty(4),
                      income.TextOrEmpty(5), std::to_string(income.Long(6))});
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    return sums;
}

std::string ListIncomeSummary(CListCtrl& list, const IRecordsHolder& holder,
                              const ReadRecords& read, std::span<const SHORT> order,
                              std::array<IncomeSums, 9>& byType) {
    InsertColumns(list,
                  {{"收入来源", 140}, {"应收款总额", 98}, {"实收款总额", 98}, {"记录数目", 133}});
    const _RecordsetPtr rows = read();
    byType = {};
    const RecordFields income(rows, {"IncomeType", "ResultMoney", "FactMoney"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT type = income.Short(0);
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        // Only the named types are summed; 3 and unknown codes are read and left out.
        if (type < 1 || type > 8 || type == 3) continue;
        IncomeSums& sums = byType[static_cast<std::size_t>(type)];
        ++sums.count;
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    const PageValues values(holder.Currency());
    CY totalDue{0};
    CY totalReceived{0};
    for (SHORT type : order) {
        const IncomeSums& sums = byType[static_cast<std::size_t>(type)];
        AddRow(list, {holder.GetIncomeTypeName(type), values.Money(sums.due),
                      values.Money(sums.received), std::to_string(sums.count)});
        totalDue = AddMoney(totalDue, sums.due);
        totalReceived = AddMoney(totalReceived, sums.received);
    }
    AddRow(list, {"---------------------", "--------------", "--------------"});
    AddRow(list, {"合计", values.Money(totalDue), values.Money(totalReceived)});
    return "现金应收款总额：￥" + Digits(values, totalDue) + "     现金实收款总额：￥" +
           Digits(values, totalReceived);
}

}  // namespace records
