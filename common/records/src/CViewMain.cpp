/*
 * Fills the main record list for one duty, one method per kind of record. The fills share one
 * course: a ListFill empties the lists and shows the waiting text, a business object reads the
 * duty's records, a common function adds the rows, and Done sets the closing text. If a read
 * raises an error, Done is not reached and the waiting text stays in the status pane. The lower
 * list is driven from here as well, by a click on a user record and by the hand-over list.
 */
#include "common_records/CViewMain.h"

#include <array>
#include <cstdlib>

#include "FeldspinPtr.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/CViewSub.h"
#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordRows.h"
#include "common_records/RecordsFrame.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::RecordFields;
using reports::AddMoney;
using reports::PageValues;

namespace {

// Money texts without the "￥", as the closing texts put them.
std::string Amount(const PageValues& values, CY amount) {
    // Cuts as many bytes as "￥" takes in the source's encoding, so "￥12.50" gives "12.50". Money
    // must therefore begin with that sign; a text shorter than it would make substr throw.
    return values.Money(amount).substr(std::string("￥").size());
}

using Fill = records::ListFill;

}  // namespace

// What sets one income type's list apart for FillIncomeTypeRecords: its filter and headings, and
// the wording of its closing text.
struct CViewMain::IncomeList {
    records::IncomeColumns columns;
    bool withdrawal;  // the closing text gives the count and the sum of column 1 alone
};

// Holder and frame are kept by reference and must outlive the view.
CViewMain::CViewMain(const IRecordsHolder& holder, IRecordsFrame& frame)
    : holder_(holder), frame_(frame) {
    GetListCtrl().onClick = [this](int) { OnClick(); };
}

void CViewMain::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    // The view modes are values of one field, not separate bits, so the old mode is cleared first.
    // Adding LVS_REPORT (1) to LVS_SMALLICON (2) would give 3, which is LVS_LIST.
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CViewMain::ClearList() { records::ClearRowsAndColumns(GetListCtrl()); }

void CViewMain::OnClick() {
    // Only the user details have a check-out number in column 0; in other modes the first cell
    // means something else and must not be looked up.
    if (frame_.ListMode() != 1) return;
    const CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const LONG checkOutID =
        static_cast<LONG>(std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10));
    frame_.SubView().FillUseHistoryList(checkOutID);
}

void CViewMain::FillBadDebtsList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    // ListBadDebts calls the lambda while it runs, so capturing dutyID by reference is sound. The
    // object is made inside it, which means that the columns already stand if creating or reading
    // fails.
    fill.Done(records::ListBadDebts(
        GetListCtrl(), holder_,
        [&] {
            return CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                .ListByDutyID(dutyID, holder_.BusinessConnection());
        },
        112));
}

// Reads the duty's cash incomes of whatever type; choosing one type is left to ListIncomeOfType.
// Each call queries anew.
_RecordsetPtr CViewMain::CashIncome(LONG dutyID) const {
    return CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .ListByDutyID(dutyID, holder_.BusinessConnection());
}

void CViewMain::FillCashIncomeList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    // The order of the rows in the summary, with 7 before 6. Type 3 is not among them.
    static constexpr SHORT kOrder[] = {1, 2, 4, 5, 7, 6, 8};
    // Nine entries let the codes 0 to 8 serve as indexes directly. The sums by type are not used
    // further here; the closing text already holds what is shown.
    std::array<records::IncomeSums, 9> byType{};
    fill.Done(records::ListIncomeSummary(
        GetListCtrl(), holder_, [&] { return CashIncome(dutyID); }, kOrder, byType));
}

// Lists one income type and words the closing text from the sums of the rows listed, so text and
// list agree.
void CViewMain::FillIncomeTypeRecords(LONG dutyID, const IncomeList& kind) {
    Fill fill(GetListCtrl(), frame_);
    const records::IncomeSums sums = records::ListIncomeOfType(GetListCtrl(), holder_, kind.columns,
                                                               [&] { return CashIncome(dutyID); });
    const PageValues values(holder_.Currency());
    // A withdrawal still lists both amounts, but its closing text gives the first alone.
    if (kind.withdrawal) {
        fill.Done(records::RecordCount(sums.count) + "     累计提取金额：￥" +
                  Amount(values, sums.due));
    } else {
        fill.Done(records::RecordCount(sums.count) + "     累计应收款：￥" +
                  Amount(values, sums.due) + "     累计实收款：￥" + Amount(values, sums.received));
    }
}

void CViewMain::FillNormalUserIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {{1, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillMemberCashIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {{2, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillMemberRsvAdvIncomeList(LONG dutyID) {
    // The first column is 140 pixels wide here and 105 for the other types.
    FillIncomeTypeRecords(dutyID, {{4, 140, "应收款", "实收款"}, false});
}

void CViewMain::FillTimeCardSaleIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {{5, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillGoodsSaleIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {{6, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillOtherIncomeList(LONG dutyID) {
    FillIncomeTypeRecords(dutyID, {{7, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillMemberCashWithdrawals(LONG dutyID) {
    // Type 8 gives its own titles to the two amounts, and the true picks the withdrawal wording.
    FillIncomeTypeRecords(dutyID, {{8, 105, "提取金额", "实际提取金额"}, true});
}

void CViewMain::FillRsvIncomeList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    fill.Done(records::ListRsvIncome(GetListCtrl(), holder_, [&](CY& total) {
        const auto rsvIncome = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
        _Connection* connection = holder_.BusinessConnection();
        const _RecordsetPtr rows = rsvIncome.ListByDutyID(dutyID, connection);
        // The total is a second call on the same object and connection, not a sum of the rows. It
        // must be set before the lambda returns, as the closing text is built from it.
        total = rsvIncome.CalcTotalMoneyByDutyID(dutyID, connection);
        return rows;
    }));
}

void CViewMain::FillStafferUseHistoryList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    fill.Done(records::ListStafferUse(GetListCtrl(), [&] {
        return CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
            .ListByDutyID(dutyID, holder_.BusinessConnection());
    }));
}

void CViewMain::FillEventList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    fill.Done(records::ListEvents(GetListCtrl(), [&] {
        return CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB)
            .ListByDutyID(dutyID, holder_.BusinessConnection());
    }));
}

void CViewMain::FillUserInfoList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    fill.Done(records::ListUserInfo(GetListCtrl(), holder_, [&] {
        return CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
            .ListByDutyID(dutyID, holder_.BusinessConnection());
    }));
}

void CViewMain::FillSellList(LONG dutyID) {
    Fill fill(GetListCtrl(), frame_);
    fill.Done(records::ListSells(GetListCtrl(), holder_, [&] {
        // Goods sales go through SellConnection; the other fills here use BusinessConnection, and
        // the two may be different databases.
        return CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
            .ListByDutyID(dutyID, holder_.SellConnection());
    }));
}

// Turns one duty on its side: a row per item, its name on the left and its value on the right. A
// duty without a record shows the two headings only, with the same closing text.
void CViewMain::FillExchangeDutyList(LONG dutyID) {
    CListCtrl& list = GetListCtrl();
    Fill fill(list, frame_);
    records::InsertColumns(list, {{"交接班数据项目", 154}, {"数据内容", 210}});
    const auto duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    const _RecordsetPtr rows = duties.ListByDutyID(dutyID, holder_.BusinessConnection());
    if (rows.GetRecordCount() != 0) {
        const PageValues values(holder_.Currency());
        // The positions differ from those of the query result's list: here 4 is the cash left for
        // the next duty and 5 the counted cash.
        const RecordFields duty(
            rows, {"DutyID", "DutyDate", "DutyName", "CashOnHand", "CashRemainToNextDuty",
                   "FactCashOnHand", "RemainedCashAdvPayment", "RemainedRsvAdvPayment",
                   "CurCashAdvPayment", "CurRsvAdvPayment", "Principal"});
        // A duty opened without a name or a principal still shows its hand-over.
        const LONG id = duty.Long(0);
        const DATE date = duty.Date(1);
        const std::string name = duty.TextOrEmpty(2);
        // The amounts are read without a NULL rule, so a NULL raises com::ComError. Reading them
        // all before the first AddRow keeps a failure from leaving half a list.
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
        // Not a field of the record: it is worked out from the counted cash and the cash left
        // behind.
        records::AddRow(list, {"进帐现金", values.Money(reports::CashBookedIn(counted, remain))});
        records::AddRow(list, {"前班未结帐预付款(现金)", values.Money(remainedCash)});
        records::AddRow(list, {"前班未结帐预付款(储值卡)", values.Money(remainedRsv)});
        records::AddRow(list, {"本班未结帐预收款(现金)", values.Money(curCash)});
        records::AddRow(list, {"本班未结帐预收款(储值卡)", values.Money(curRsv)});
        records::AddRow(list, {"本班负责人", principal});
    }
    // MoveFirst fails on an empty recordset, hence the test; the lower list then stays as empty as
    // the fill made it. Otherwise it gets the same records, set back to the first.
    if (rows.GetRecordCount() != 0) {
        rows.MoveFirst();
        frame_.SubView().FillSummaryList(rows);
    }
    fill.Done("查询结束！");
}
