#include "common_records/CViewMain.h"

#include <array>
#include <cstdlib>

#include "FeldspinPtr.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/CViewSub.h"
#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordsFrame.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::RecordFields;
using reports::AddMoney;
using reports::PageValues;

namespace {

std::string Count(LONG count) { return "记录数目:" + std::to_string(count) + "条"; }

// Money texts without the "￥", as the closing texts put them.
std::string Amount(const PageValues& values, CY amount) {
    return values.Money(amount).substr(std::string("￥").size());
}

using Fill = records::ListFill;

}  // namespace

struct CViewMain::IncomeList {
    SHORT type;
    int firstWidth;
    const char* dueTitle;
    const char* receivedTitle;
    bool withdrawal;  // the closing text gives the count and the sum of column 1 alone
};

CViewMain::CViewMain(const IRecordsHolder& holder, IRecordsFrame& frame)
    : holder_(holder), frame_(frame) {
    GetListCtrl().onClick = [this](int) { OnClick(); };
}

void CViewMain::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CViewMain::ClearList() { records::ClearRowsAndColumns(GetListCtrl()); }

void CViewMain::OnClick() {
    if (frame_.ListMode() != 1) return;
    const CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const LONG checkOutID =
        static_cast<LONG>(std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10));
    frame_.SubView().FillUseHistoryList(checkOutID);
}

void CViewMain::FillBadDebtsList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"用户编号", 70},
                                  {"用户类型", 84},
                                  {"坏帐原因", 126},
                                  {"开始时间", 126},
                                  {"结束时间", 126},
                                  {"上机消费金额", 112},
                                  {"小卖部消费金额", 112},
                                  {"班次标识", 84}});
    const auto badDebts = CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB);
    const _RecordsetPtr rows = badDebts.ListByDutyID(dutyID, holder_.BusinessConnection());
    const PageValues values(holder_.Currency());
    const RecordFields debt(rows, {"UserID", "UserType", "Reason", "BeginTm", "EndTm",
                                   "ComputerConsume", "ServiceConsume", "DutyID"});
    // A debt the desk could not complete may lack its texts or times: shown empty.
    auto moment = [&](std::size_t field) {
        return debt.IsNull(field) ? std::string() : PageValues::Moment(debt.Date(field));
    };
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(list, {debt.TextOrEmpty(0), debt.TextOrEmpty(1), debt.TextOrEmpty(2),
                               moment(3), moment(4), values.Money(debt.MoneyOrZero(5)),
                               values.Money(debt.MoneyOrZero(6)), std::to_string(debt.Long(7))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillCashIncomeList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(
        list, {{"收入来源", 140}, {"应收款总额", 98}, {"实收款总额", 98}, {"记录数目", 133}});
    const auto cashIncome = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    const _RecordsetPtr rows = cashIncome.ListByDutyID(dutyID, holder_.BusinessConnection());
    struct TypeSums {
        LONG count = 0;
        CY due{0};
        CY received{0};
    };
    std::array<TypeSums, 9> byType{};  // by income type 0-8
    const RecordFields income(rows, {"IncomeType", "ResultMoney", "FactMoney"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT type = income.Short(0);
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        // Only the named types are summed; 3 and unknown codes are read and left out.
        if (type < 1 || type > 8 || type == 3) continue;
        TypeSums& sums = byType[static_cast<std::size_t>(type)];
        ++sums.count;
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    const PageValues values(holder_.Currency());
    CY totalDue{0};
    CY totalReceived{0};
    for (SHORT type : {1, 2, 4, 5, 7, 6, 8}) {
        const TypeSums& sums = byType[static_cast<std::size_t>(type)];
        records::AddRow(list, {holder_.GetIncomeTypeName(type), values.Money(sums.due),
                               values.Money(sums.received), std::to_string(sums.count)});
        totalDue = AddMoney(totalDue, sums.due);
        totalReceived = AddMoney(totalReceived, sums.received);
    }
    records::AddRow(list, {"---------------------", "--------------", "--------------"});
    records::AddRow(list, {"合计", values.Money(totalDue), values.Money(totalReceived)});
    fill.Done("现金应收款总额：￥" + Amount(values, totalDue) + "     现金实收款总额：￥" +
              Amount(values, totalReceived));
}

void CViewMain::FillIncomeTypeRecords(LONG dutyID, const IncomeList& kind) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"收入来源", kind.firstWidth},
                                  {kind.dueTitle, 91},
                                  {kind.receivedTitle, 98},
                                  {"结算时间", 133},
                                  {"用户编号", 91},
                                  {"用户类型", 91},
                                  {"班次标识", 91}});
    const auto cashIncome = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    const _RecordsetPtr rows = cashIncome.ListByDutyID(dutyID, holder_.BusinessConnection());
    const PageValues values(holder_.Currency());
    const RecordFields income(
        rows, {"IncomeType", "ResultMoney", "FactMoney", "Tm", "UserID", "UserType", "DutyID"});
    const std::string typeName = holder_.GetIncomeTypeName(kind.type);
    LONG count = 0;
    CY due{0};
    CY received{0};
    for (; !rows.GetEOF(); rows.MoveNext()) {
        if (income.Short(0) != kind.type) continue;
        const CY rowDue = income.Money(1);
        const CY rowReceived = income.Money(2);
        ++count;
        records::AddRow(list, {typeName, values.Money(rowDue), values.Money(rowReceived),
                               PageValues::Moment(income.Date(3)), income.TextOrEmpty(4),
                               income.TextOrEmpty(5), std::to_string(income.Long(6))});
        due = AddMoney(due, rowDue);
        received = AddMoney(received, rowReceived);
    }
    if (kind.withdrawal) {
        fill.Done(Count(count) + "     累计提取金额：￥" + Amount(values, due));
    } else {
        fill.Done(Count(count) + "     累计应收款：￥" + Amount(values, due) +
                  "     累计实收款：￥" + Amount(values, received));
    }
}

void CViewMain::FillNormalUserIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {1, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberCashIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {2, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberRsvAdvIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {4, 140, "应收款", "实收款", false});
}

void CViewMain::FillTimeCardSaleIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {5, 105, "应收款", "实收款", false});
}

void CViewMain::FillGoodsSaleIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {6, 105, "应收款", "实收款", false});
}

void CViewMain::FillOtherIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {7, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberCashWithdrawals(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {8, 105, "提取金额", "实际提取金额", true});
}

void CViewMain::FillRsvIncomeList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"会员编号", 84},
                                  {"会员类型", 91},
                                  {"消费金额", 98},
                                  {"结帐时间", 133},
                                  {"班次标识", 91}});
    const auto rsvIncome = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
    _Connection* connection = holder_.BusinessConnection();
    const _RecordsetPtr rows = rsvIncome.ListByDutyID(dutyID, connection);
    const CY total = rsvIncome.CalcTotalMoneyByDutyID(dutyID, connection);
    const PageValues values(holder_.Currency());
    const RecordFields consume(rows, {"UserID", "UserType", "SubMoney", "Tm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(list,
                        {consume.Text(0), consume.Text(1), values.Money(consume.Money(2)),
                         PageValues::Moment(consume.Date(3)), std::to_string(consume.Long(4))});
    }
    fill.Done(Count(rows.GetRecordCount()) + "     累计金额：￥" + Amount(values, total));
}

void CViewMain::FillStafferUseHistoryList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(
        list, {{"工作人员编号", 84}, {"开始时间", 126}, {"结束时间", 126}, {"班次标识", 84}});
    const auto staff = CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB);
    const _RecordsetPtr rows = staff.ListByDutyID(dutyID, holder_.BusinessConnection());
    const RecordFields use(rows, {"UserID", "BeginTm", "EndTm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(list, {use.Text(0), PageValues::Moment(use.Date(1)),
                               PageValues::Moment(use.Date(2)), std::to_string(use.Long(3))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillEventList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"事件名称", 126},
                                  {"关注级别", 70},
                                  {"时间", 126},
                                  {"负责人", 84},
                                  {"备注", 126},
                                  {"班次标识", 84}});
    const auto events = CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB);
    const _RecordsetPtr rows = events.ListByDutyID(dutyID, holder_.BusinessConnection());
    const RecordFields event(rows,
                             {"EventName", "EventLevel", "Tm", "Principal", "Remark", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(
            list, {event.Text(0), std::to_string(event.Short(1)), PageValues::Moment(event.Date(2)),
                   event.Text(3), event.TextOrEmpty(4), std::to_string(event.Long(5))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillUserInfoList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"结帐编号", 84},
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
    const auto users = CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB);
    const _RecordsetPtr rows = users.ListByDutyID(dutyID, holder_.BusinessConnection());
    const PageValues values(holder_.Currency());
    const RecordFields user(rows, {"CheckOutID",     "UserID",          "UserType",
                                   "Name",           "CertificateType", "CertificateID",
                                   "Company",        "Country",         "Detail",
                                   "RegisterTm",     "AdvPaymentCash",  "AdvPaymentRsv",
                                   "RemainRsvMoney", "ComputerConsume", "ServiceConsume",
                                   "ChangeOfRsv",    "PaymentByCash",   "FactPaymentByCash",
                                   "PaymentTm",      "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        // A check-out without a registration has the date 0: no time shown.
        const DATE registered = user.DateOrZero(9);
        records::AddRow(list, {std::to_string(user.Long(0)),
                               user.Text(1),
                               user.Text(2),
                               user.TextOrEmpty(3),
                               holder_.GetCertificateTypeName(user.TextOrEmpty(4)),
                               user.TextOrEmpty(5),
                               user.TextOrEmpty(6),
                               user.TextOrEmpty(7),
                               user.TextOrEmpty(8),
                               registered == 0 ? std::string() : PageValues::Moment(registered),
                               values.Money(user.MoneyOrZero(10)),
                               values.Money(user.MoneyOrZero(11)),
                               values.Money(user.MoneyOrZero(12)),
                               values.Money(user.MoneyOrZero(13)),
                               values.Money(user.MoneyOrZero(14)),
                               values.Money(user.MoneyOrZero(15)),
                               values.Money(user.MoneyOrZero(16)),
                               values.Money(user.MoneyOrZero(17)),
                               PageValues::Moment(user.Date(18)),
                               std::to_string(user.Long(19))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillSellList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"商品名称", 105},
                                  {"单价", 70},
                                  {"数量", 70},
                                  {"总金额", 84},
                                  {"结算方式", 105},
                                  {"结算时间", 126},
                                  {"结帐编号", 70},
                                  {"备注", 175},
                                  {"班次标识", 84}});
    const auto sell = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
    const _RecordsetPtr rows = sell.ListByDutyID(dutyID, holder_.SellConnection());
    const PageValues values(holder_.Currency());
    const RecordFields sale(rows, {"CommodityName", "UnitPriceAfterDiscount", "Quantity",
                                   "PaymentMode", "DealTm", "CheckOutID", "Remark", "DutyID"});
    CY sum{0};
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY price = sale.Money(1);
        const SHORT quantity = sale.Short(2);
        // Whatever the payment mode, every sale counts in the sum.
        const CY line = reports::TimesQuantity(price, quantity);
        records::AddRow(list, {sale.Text(0), values.Money(price), std::to_string(quantity),
                               values.Money(line), holder_.GetPaymentModeName(sale.Short(3)),
                               PageValues::Moment(sale.Date(4)), std::to_string(sale.Long(5)),
                               sale.TextOrEmpty(6), std::to_string(sale.Long(7))});
        sum = AddMoney(sum, line);
    }
    fill.Done(Count(rows.GetRecordCount()) + "     累计金额：￥" + Amount(values, sum));
}

void CViewMain::FillExchangeDutyList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"交接班数据项目", 154}, {"数据内容", 210}});
    const auto duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    const _RecordsetPtr rows = duties.ListByDutyID(dutyID, holder_.BusinessConnection());
    if (rows.GetRecordCount() != 0) {
        const PageValues values(holder_.Currency());
        const RecordFields duty(
            rows, {"DutyID", "DutyDate", "DutyName", "CashOnHand", "CashRemainToNextDuty",
                   "FactCashOnHand", "RemainedCashAdvPayment", "RemainedRsvAdvPayment",
                   "CurCashAdvPayment", "CurRsvAdvPayment", "Principal"});
        // A duty opened without a name or a principal still shows its hand-over.
        const LONG id = duty.Long(0);
        const DATE date = duty.Date(1);
        const std::string name = duty.TextOrEmpty(2);
        const CY cashOnHand = duty.Money(3);
        const CY remain = duty.Money(4);
        const CY counted = duty.Money(5);
        const CY remainedCash = duty.Money(6);
        const CY remainedRsv = duty.Money(7);
        const CY curCash = duty.Money(8);
        const CY curRsv = duty.Money(9);
        const std::string principal = duty.TextOrEmpty(10);
        records::AddRow(list, {"班次标识", std::to_string(id)});
        // The number of a duty is the moment it was taken over.
        records::AddRow(list, {"交接班时间", PageValues::HandOverTime(id)});
        records::AddRow(list, {"班次所在日期", PageValues::Day(date)});
        records::AddRow(list, {"班次名称", name});
        records::AddRow(list, {"应留存现金", values.Money(cashOnHand)});
        records::AddRow(list, {"实际点得现金", values.Money(counted)});
        records::AddRow(list, {"留给下一班现金", values.Money(remain)});
        records::AddRow(list, {"进帐现金", values.Money(reports::CashBookedIn(counted, remain))});
        records::AddRow(list, {"前班未结帐预付款(现金)", values.Money(remainedCash)});
        records::AddRow(list, {"前班未结帐预付款(储值卡)", values.Money(remainedRsv)});
        records::AddRow(list, {"本班未结帐预收款(现金)", values.Money(curCash)});
        records::AddRow(list, {"本班未结帐预收款(储值卡)", values.Money(curRsv)});
        records::AddRow(list, {"本班负责人", principal});
    }
    if (rows.GetRecordCount() != 0) {
        rows.MoveFirst();
        frame_.SubView().FillSummaryList(rows);
    }
    fill.Done("查询结束！");
}
