#include "CViewMain.h"

#include <QWidget>

#include <cstdlib>
#include <vector>

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "PayJournal.h"
#include "TessalyPtr.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/CViewSub.h"
#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordsFrame.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::ListFill;
using records::RecordFields;
using reports::AddMoney;
using reports::PageValues;

namespace {

std::string Count(LONG count) { return "记录数目:" + std::to_string(count) + "条"; }

// Money texts without the "￥", as the closing texts put them.
std::string Digits(const PageValues& values, CY amount) {
    return values.Money(amount).substr(std::string("￥").size());
}

}  // namespace

namespace shiftglass {

struct CViewMain::IncomeList {
    SHORT type;
    int firstWidth;
    const char* dueTitle;
    const char* receivedTitle;
    bool withdrawal;  // the closing text gives the count and the sum of column 1 alone
};

CViewMain::CViewMain(const CDatabaseHolder& holder, IRecordsFrame& frame)
    : holder_(holder), frame_(frame) {
    GetListCtrl().onClick = [this](int) { OnClick(); };
}

void CViewMain::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

template <class Read>
const _RecordsetPtr& CViewMain::Kept(_RecordsetPtr& kept, Read read) {
    if (kept) {
        // An empty snapshot has no record to move to.
        if (kept.GetRecordCount() != 0) kept.MoveFirst();
    } else {
        kept = read();
    }
    return kept;
}

const _RecordsetPtr& CViewMain::CashIncome() {
    return Kept(m_pCashIncome, [this] {
        return CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
            .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
    });
}

void CViewMain::OnClick() {
    if (frame_.ListMode() != 1) return;
    const CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const LONG checkOutID =
        static_cast<LONG>(std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10));
    frame_.SubView().FillUseHistoryList(checkOutID);
}

void CViewMain::FillRsvIncomeList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"会员编号", 84},
                                  {"会员类型", 91},
                                  {"消费金额", 98},
                                  {"结帐时间", 133},
                                  {"班次标识", 91}});
    const _RecordsetPtr& rows = Kept(m_pRsvIncome, [this] {
        const auto rsvIncome = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
        const LONG duty = holder_.DutyID();
        _RecordsetPtr read = rsvIncome.ListByDutyID(duty, holder_.BusinessConnection());
        // The total belongs to the same snapshot.
        m_RsvTotal = rsvIncome.CalcTotalMoneyByDutyID(duty, holder_.BusinessConnection());
        return read;
    });
    const PageValues values(holder_.Currency());
    const RecordFields consume(rows, {"UserID", "UserType", "SubMoney", "Tm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(list,
                        {consume.Text(0), consume.Text(1), values.Money(consume.Money(2)),
                         PageValues::Moment(consume.Date(3)), std::to_string(consume.Long(4))});
    }
    fill.Done(Count(rows.GetRecordCount()) + "     累计金额：￥" + Digits(values, m_RsvTotal));
}

void CViewMain::FillSellList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"商品名称", 105},
                                  {"单价", 70},
                                  {"数量", 70},
                                  {"总金额", 84},
                                  {"结算方式", 105},
                                  {"结算时间", 126},
                                  {"结帐编号", 70},
                                  {"备注", 175},
                                  {"班次标识", 84}});
    const _RecordsetPtr& rows = Kept(m_pSell, [this] {
        return CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
            .ListByDutyID(holder_.DutyID(), holder_.SellConnection());
    });
    const PageValues values(holder_.Currency());
    const RecordFields sale(rows, {"CommodityName", "UnitPriceAfterDiscount", "Quantity",
                                   "PaymentMode", "DealTm", "CheckOutID", "Remark", "DutyID"});
    CY sum{0};
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY price = sale.Money(1);
        const SHORT quantity = sale.Short(2);
        const CY line = reports::TimesQuantity(price, quantity);
        records::AddRow(list, {sale.Text(0), values.Money(price), std::to_string(quantity),
                               values.Money(line), holder_.GetPaymentModeName(sale.Short(3)),
                               PageValues::Moment(sale.Date(4)), std::to_string(sale.Long(5)),
                               sale.TextOrEmpty(6), std::to_string(sale.Long(7))});
        sum = AddMoney(sum, line);
    }
    fill.Done(Count(rows.GetRecordCount()) + "     累计金额：￥" + Digits(values, sum));
}

void CViewMain::FillEventList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"事件名称", 126},
                                  {"关注级别", 70},
                                  {"时间", 126},
                                  {"负责人", 84},
                                  {"备注", 126},
                                  {"班次标识", 84}});
    const _RecordsetPtr& rows = Kept(m_pEvent, [this] {
        return CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB)
            .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
    });
    const RecordFields event(rows,
                             {"EventName", "EventLevel", "Tm", "Principal", "Remark", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(
            list, {event.Text(0), std::to_string(event.Short(1)), PageValues::Moment(event.Date(2)),
                   event.Text(3), event.TextOrEmpty(4), std::to_string(event.Long(5))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillBadDebtsList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"用户编号", 70},
                                  {"用户类型", 84},
                                  {"坏帐原因", 126},
                                  {"开始时间", 126},
                                  {"结束时间", 126},
                                  {"上机消费金额", 70},
                                  {"小卖部消费金额", 70},
                                  {"班次标识", 84}});
    const _RecordsetPtr& rows = Kept(m_pBadDebts, [this] {
        return CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
            .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
    });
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

void CViewMain::FillStafferUseHistoryList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(
        list, {{"工作人员编号", 84}, {"开始时间", 126}, {"结束时间", 126}, {"班次标识", 84}});
    const _RecordsetPtr& rows = Kept(m_pStafferUse, [this] {
        return CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
            .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
    });
    const RecordFields use(rows, {"UserID", "BeginTm", "EndTm", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        records::AddRow(list, {use.Text(0), PageValues::Moment(use.Date(1)),
                               PageValues::Moment(use.Date(2)), std::to_string(use.Long(3))});
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillIncomeTypeRecords(const IncomeList& kind) {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"收入来源", kind.firstWidth},
                                  {kind.dueTitle, 91},
                                  {kind.receivedTitle, 98},
                                  {"结算时间", 133},
                                  {"用户编号", 91},
                                  {"用户类型", 91},
                                  {"班次标识", 91}});
    const _RecordsetPtr& rows = CashIncome();
    const PageValues values(holder_.Currency());
    const RecordFields income(
        rows, {"IncomeType", "ResultMoney", "FactMoney", "Tm", "UserID", "UserType", "DutyID"});
    const std::string typeName = holder_.GetIncomeTypeName(kind.type);
    TypeSums& sums = sums_.at(static_cast<std::size_t>(kind.type));
    sums = {};
    LONG count = 0;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        if (income.Short(0) != kind.type) continue;
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        ++count;
        records::AddRow(list, {typeName, values.Money(due), values.Money(received),
                               PageValues::Moment(income.Date(3)), income.TextOrEmpty(4),
                               income.TextOrEmpty(5), std::to_string(income.Long(6))});
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    if (kind.withdrawal) {
        fill.Done(Count(count) + "     累计提取款：￥" + Digits(values, sums.due));
    } else {
        fill.Done(Count(count) + "     累计应收款：￥" + Digits(values, sums.due) +
                  "     累计实收款：￥" + Digits(values, sums.received));
    }
}

void CViewMain::FillNormalUserIncomeList() {
    FillIncomeTypeRecords({1, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberCashIncomeList() {
    FillIncomeTypeRecords({2, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberRsvAdvIncomeList() {
    FillIncomeTypeRecords({4, 140, "应收款", "实收款", false});
}

void CViewMain::FillOtherIncomeList() {
    FillIncomeTypeRecords({7, 105, "应收款", "实收款", false});
}

void CViewMain::FillTimeCardSaleIncomeList() {
    FillIncomeTypeRecords({5, 105, "应收款", "实收款", false});
}

void CViewMain::FillGoodsSaleIncomeList() {
    FillIncomeTypeRecords({6, 105, "应收款", "实收款", false});
}

void CViewMain::FillMemberCashWithdrawals() {
    FillIncomeTypeRecords({8, 105, "提取金额", "实际提取金额", true});
}

void CViewMain::FillCashIncomeList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(
        list, {{"收入来源", 140}, {"应收款总额", 98}, {"实收款总额", 98}, {"记录数目", 133}});
    const _RecordsetPtr& rows = CashIncome();
    sums_ = {};
    std::array<LONG, 9> counts{};
    const RecordFields income(rows, {"IncomeType", "ResultMoney", "FactMoney"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT type = income.Short(0);
        const CY due = income.Money(1);
        const CY received = income.Money(2);
        // Only the named types are summed; 3 and unknown codes are read and left out.
        if (type < 1 || type > 8 || type == 3) continue;
        TypeSums& sums = sums_[static_cast<std::size_t>(type)];
        ++counts[static_cast<std::size_t>(type)];
        sums.due = AddMoney(sums.due, due);
        sums.received = AddMoney(sums.received, received);
    }
    const PageValues values(holder_.Currency());
    CY totalDue{0};
    CY totalReceived{0};
    for (SHORT type : {1, 2, 4, 5, 6, 7, 8}) {
        const TypeSums& sums = sums_[static_cast<std::size_t>(type)];
        records::AddRow(list, {holder_.GetIncomeTypeName(type), values.Money(sums.due),
                               values.Money(sums.received),
                               std::to_string(counts[static_cast<std::size_t>(type)])});
        totalDue = AddMoney(totalDue, sums.due);
        totalReceived = AddMoney(totalReceived, sums.received);
    }
    records::AddRow(list, {"---------------------", "--------------", "--------------"});
    records::AddRow(list, {"合计", values.Money(totalDue), values.Money(totalReceived)});
    fill.Done("现金应收款总额：￥" + Digits(values, totalDue) + "     现金实收款总额：￥" +
              Digits(values, totalReceived));
}

void CViewMain::FillUserInfoList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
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
    const _RecordsetPtr& rows = Kept(m_pUserInfo, [this] {
        return CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
            .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
    });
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
        std::vector<std::string> cells;
        cells.reserve(20);
        cells.push_back(std::to_string(user.Long(0)));
        cells.push_back(user.Text(1));
        cells.push_back(user.Text(2));
        cells.push_back(user.TextOrEmpty(3));
        cells.push_back(holder_.GetCertificateTypeName(user.TextOrEmpty(4)));
        for (std::size_t field = 5; field <= 8; ++field) cells.push_back(user.TextOrEmpty(field));
        cells.push_back(registered == 0 ? std::string() : PageValues::Moment(registered));
        for (std::size_t field = 10; field <= 17; ++field)
            cells.push_back(values.Money(user.MoneyOrZero(field)));
        cells.push_back(PageValues::Moment(user.Date(18)));
        cells.push_back(std::to_string(user.Long(19)));
        const int row = list.InsertItem(list.GetItemCount(), std::string());
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            list.SetItemText(row, column, cells[static_cast<std::size_t>(column)]);
    }
    fill.Done(Count(rows.GetRecordCount()));
}

void CViewMain::FillUnsettledPrepayments() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"类型", 105}, {"金额", 91}});
    if (!m_pOpenDuty) {
        const _RecordsetPtr open = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                                       .GetCurrent(holder_.BusinessConnection());
        CY cash{0}, rsv{0};
        if (open.GetRecordCount() != 0) {
            const RecordFields duty(open, {"RemainedCashAdvPayment", "RemainedRsvAdvPayment"});
            cash = duty.MoneyOrZero(0);
            rsv = duty.MoneyOrZero(1);
        }
        m_pOpenDuty = open;
        m_PrevCashAdv = cash;
        m_PrevRsvAdv = rsv;
    }
    if (!m_pUserProp) {
        const _RecordsetPtr totals = CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
                                         .CalcTotalAdvPay(holder_.ControlConnection());
        CY cash{0}, rsv{0};
        if (totals.GetRecordCount() != 0) {
            // No user on the books sums to NULL.
            const RecordFields sums(totals, {"TotalCashAdv", "TotalRsvAdv"});
            cash = sums.MoneyOrZero(0);
            rsv = sums.MoneyOrZero(1);
        }
        m_pUserProp = totals;
        m_CurCashAdv = cash;
        m_CurRsvAdv = rsv;
    }
    const PageValues values(holder_.Currency());
    records::AddRow(list, {"前班现金支付", values.Money(m_PrevCashAdv)});
    records::AddRow(list, {"前班储值卡支付", values.Money(m_PrevRsvAdv)});
    records::AddRow(list, {"本班现金支付", values.Money(m_CurCashAdv)});
    records::AddRow(list, {"本班储值卡支付", values.Money(m_CurRsvAdv)});
    fill.Done("查询结束！");
}

void CViewMain::FillPayDataList() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"用户编号", 105},
                                  {"开始时间", 140},
                                  {"使用时间", 98},
                                  {"上机消费", 98},
                                  {"服务消费", 98},
                                  {"应收款", 98},
                                  {"实收款", 98}});
    const std::vector<PayDataEntry> entries = ReadPayData(PayDataFile(holder_.ProgramFolder()));
    const PageValues values(holder_.Currency());
    CY total{0};
    LPARAM countDown = static_cast<LPARAM>(entries.size());
    // Hidden while it fills: one repaint at the end, not one per check-out.
    list.setUpdatesEnabled(false);
    struct Shown {
        QWidget* widget;
        ~Shown() { widget->setUpdatesEnabled(true); }
    } shown{&list};
    for (const PayDataEntry& entry : entries) {
        const int row = list.InsertItem(list.GetItemCount(), std::string());
        list.SetItemText(row, 0, entry.UserID);
        list.SetItemText(row, 1, PageValues::Moment(entry.Begin));
        list.SetItemText(row, 2, FormatDuration(entry.Begin, entry.End));
        list.SetItemText(row, 3, values.Money(entry.ComputerConsume));
        list.SetItemText(row, 4, values.Money(entry.ServiceConsume));
        list.SetItemText(row, 5, values.Money(entry.PaymentByCash));
        list.SetItemText(row, 6, values.Money(entry.FactPaymentByCash));
        total = AddMoney(total, entry.FactPaymentByCash);
        list.SetItemData(row, static_cast<DWORD_PTR>(countDown--));
    }
    list.SortItems(ComparePayDataItems, 0);
    fill.Done("结帐总金额：￥" + Digits(values, total));
}

}  // namespace shiftglass
