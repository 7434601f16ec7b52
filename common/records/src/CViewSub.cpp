/*
 * Fills one list view with either the use history of a check-out or a money summary over a set of
 * duties. Both fills hold a FillWaitCursor and empty rows and columns before they build their own
 * content. The summary collects its amounts in an array whose index is also the row number in the
 * list, so the label table, the row numbers in IncomeRows and the literal indexes in the duty loop
 * must stay in step. The totals are asked for duty by duty from the business objects and reach the
 * list only after the last duty.
 */
#include "common_records/CViewSub.h"

#include <array>

#include "FeldspinPtr.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordRows.h"
#include "common_records/RecordsFrame.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::Column;
using records::RecordFields;
using reports::AddMoney;
using reports::PageValues;

namespace {

// The open duty carries -1 as its counted cash until it is handed over.
constexpr LONGLONG kOpenDutyMarker = -10000;

constexpr const char* kSeparator = "----------------------";

// Rows of the summary; the separators (9, 12, 15) have no value.
constexpr std::array<const char*, 20> kSummaryItems = {"普通用户消费应收款",
                                                       "普通用户消费实收款",
                                                       "会员现金消费应收款",
                                                       "会员现金消费实收款",
                                                       "会员储值卡预收金实收款",
                                                       "包时间卡销售实收款",
                                                       "小商品销售(现结)实收款",
                                                       "其他收入实收款",
                                                       "会员提取现金",
                                                       kSeparator,
                                                       "应收现金总额",
                                                       "实收现金总额",
                                                       kSeparator,
                                                       "储值卡消费总额",
                                                       "小卖部销售总额",
                                                       kSeparator,
                                                       "交接班应留现金总额",
                                                       "交接班实际点得现金总额",
                                                       "交接班留给下一班现金总额",
                                                       "交接班入帐现金总额"};

// An income type's rows: its received amount, and its amount due for types 1 and 2.
struct IncomeRows {
    // Passed to CalcTotalMoneyByType. Type 2, for example, adds its amount due to row 2 and its
    // received amount to row 3. Type 3 has no entry here and so gets no row.
    SHORT type;
    int due;  // -1: not shown
    int received;
};
// In the order the totals are asked for.
constexpr std::array<IncomeRows, 7> kIncomeRows = {
    {{1, 0, 1}, {2, 2, 3}, {4, -1, 4}, {7, -1, 7}, {5, -1, 5}, {6, -1, 6}, {8, -1, 8}}};

// Adds TotalResultMoney and TotalFactMoney of a one-row total; nothing for no row.
void AddTotals(const _RecordsetPtr& totals, CY* due, CY& received) {
    // An empty recordset has no current row to read sums from, so this test comes before any field
    // is read.
    if (!totals || totals.GetRecordCount() == 0) return;
    const RecordFields sums(totals, {"TotalResultMoney", "TotalFactMoney"});
    // A null due marks a type without an amount-due row; its TotalResultMoney is then left out of
    // the sums.
    if (due != nullptr) *due = AddMoney(*due, sums.MoneyOrZero(0));
    received = AddMoney(received, sums.MoneyOrZero(1));
}

}  // namespace

CViewSub::CViewSub(const IRecordsHolder& holder, IRecordsFrame& frame)
    : holder_(holder), frame_(frame) {}

void CViewSub::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    // Columns show only in report mode, so the other type bits are masked out. The extended styles
    // are added to those already set.
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

// ListFill also calls this when it prepares another list, so details of that list's earlier
// content do not stay on view.
void CViewSub::ClearListCtrl() { records::ClearRowsAndColumns(GetListCtrl()); }

void CViewSub::FillUseHistoryList(LONG checkOutID) {
    FillWaitCursor wait(frame_);
    CListCtrl& list = GetListCtrl();
    ClearListCtrl();
    records::ListUseHistory(list, holder_, checkOutID);
}

void CViewSub::FillSummaryList(_RecordsetPtr duties) {
    FillWaitCursor wait(frame_);
    CListCtrl& list = GetListCtrl();
    ClearListCtrl();
    records::InsertColumns(list, {{"统计数据项目", 154}, {"统计数据内容", 210}});
    // Labels go in first and amounts last; each row thereby stands at the index its amount has in
    // sums.
    for (const char* item : kSummaryItems) records::AddRow(list, {item});

    const auto cashIncome = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    const auto sell = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
    const auto rsvIncome = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
    _Connection* business = holder_.BusinessConnection();
    _Connection* sales = holder_.SellConnection();

    // CY counts in ten-thousandths: 12.50 is held as 125000, and the -1 of an open duty as -10000.
    // The braces start the amounts at zero.
    std::array<CY, 20> sums{};
    // MoveFirst fails on an empty recordset. Without duties the loop below does not run and the
    // rows show zero amounts.
    if (duties.GetRecordCount() != 0) duties.MoveFirst();
    // Built once before the loop; the same object reads whichever row is current after MoveNext.
    const RecordFields duty(duties,
                            {"DutyID", "CashOnHand", "CashRemainToNextDuty", "FactCashOnHand"});
    for (; !duties.GetEOF(); duties.MoveNext()) {
        const LONG dutyID = duty.Long(0);
        const CY cashOnHand = duty.Money(1);
        const CY remain = duty.Money(2);
        const CY counted = duty.Money(3);
        sums[16] = AddMoney(sums[16], cashOnHand);
        sums[18] = AddMoney(sums[18], remain);
        // The open duty's marker is no cash that was counted.
        if (counted.int64 != kOpenDutyMarker) sums[17] = AddMoney(sums[17], counted);
        sums[19] = AddMoney(sums[19], reports::CashBookedIn(counted, remain));

        // byType[i] belongs to kIncomeRows[i]; the second loop relies on this shared index.
        std::array<_RecordsetPtr, kIncomeRows.size()> byType;
        for (std::size_t i = 0; i < kIncomeRows.size(); ++i)
            byType[i] = cashIncome.CalcTotalMoneyByType(dutyID, kIncomeRows[i].type, business);
        // Rows 10 and 11 come from a total of their own. They are not added up from rows 0 to 8
        // and need not equal their sum.
        const _RecordsetPtr whole = cashIncome.CalcTotalMoneyByDutyID(dutyID, business);
        for (std::size_t i = 0; i < kIncomeRows.size(); ++i) {
            const IncomeRows& rows = kIncomeRows[i];
            AddTotals(byType[i], rows.due >= 0 ? &sums[rows.due] : nullptr, sums[rows.received]);
        }
        AddTotals(whole, &sums[10], sums[11]);
        // Goods sales are asked over the sales connection, the other totals over the business
        // connection.
        sums[14] = AddMoney(sums[14], sell.CalcTotalMoneyByDutyID(dutyID, sales));
        sums[13] = AddMoney(sums[13], rsvIncome.CalcTotalMoneyByDutyID(dutyID, business));
    }

    const PageValues values(holder_.Currency());
    for (int row = 0; row < static_cast<int>(sums.size()); ++row) {
        // These indexes repeat the separator positions of kSummaryItems. Without the skip, a zero
        // amount would stand beside each separator.
        if (row == 9 || row == 12 || row == 15) continue;
        list.SetItemText(row, 1, values.Money(sums[static_cast<std::size_t>(row)]));
    }
}
