// The record list on the right of a records frame: the records of one kind of one duty, chosen
// in the tree. Every filler shows "正在查询数据，请等待..." under the wait cursor, empties this
// list and the lower one, sets the kind's columns, reads the duty's records through one
// business object and adds a row per record in the order they come, then shows its closing
// text. A fill that fails raises the error to its caller: the rows so far stay, the progress
// text stays, the wait cursor ends.
#pragma once

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/views.h"

class IRecordsFrame;
class IRecordsHolder;

class CViewMain : public CListView {
public:
    CViewMain(const IRecordsHolder& holder, IRecordsFrame& frame);

    // Report view with whole-row selection.
    void OnInitialUpdate() override;

    void FillBadDebtsList(LONG dutyID);
    // The duty's cash income summed by income type, with a total row.
    void FillCashIncomeList(LONG dutyID);
    // The duty's cash incomes of one income type each.
    void FillNormalUserIncomeList(LONG dutyID);
    void FillMemberCashIncomeList(LONG dutyID);
    void FillMemberRsvAdvIncomeList(LONG dutyID);
    void FillTimeCardSaleIncomeList(LONG dutyID);
    void FillGoodsSaleIncomeList(LONG dutyID);
    void FillOtherIncomeList(LONG dutyID);
    void FillMemberCashWithdrawals(LONG dutyID);

    void FillRsvIncomeList(LONG dutyID);
    void FillStafferUseHistoryList(LONG dutyID);
    void FillEventList(LONG dutyID);
    // One row per check-out; a click on a row lists its machine use in the lower list.
    void FillUserInfoList(LONG dutyID);
    void FillSellList(LONG dutyID);
    // The duty's hand-over as item/value rows, and its money summary in the lower list.
    void FillExchangeDutyList(LONG dutyID);

    // Every row, then every column.
    void ClearList();
    // The list's click: while the user details are shown (list kind 1), the first selected
    // row's check-out number goes to the lower list. No sorting by a heading click.
    void OnClick();

private:
    struct IncomeList;
    void FillIncomeTypeRecords(LONG dutyID, const IncomeList& kind);
    _RecordsetPtr CashIncome(LONG dutyID) const;

    const IRecordsHolder& holder_;
    IRecordsFrame& frame_;
};
