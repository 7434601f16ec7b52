// The upper list of the shift viewer: the records of one kind of the duty now running. Each
// kind's records are read once, the first time it is shown, and kept: a later choice shows the
// same snapshot again (the brief records of the journal excepted, read every time). Every fill
// shows "正在查询数据，请等待..." under the wait cursor, empties this list and the lower one, sets
// the kind's columns, adds a row per record and shows its closing text. A fill that fails raises
// the error to its caller: the rows so far stay, the wait cursor ends.
#pragma once

#include <array>

#include "ADODBPtr.h"
#include "com/types.h"
#include "common_records/RecordRows.h"
#include "ui/views.h"

class CDatabaseHolder;
class IRecordsFrame;

namespace shiftglass {

class CViewMain : public CListView {
public:
    CViewMain(const CDatabaseHolder& holder, IRecordsFrame& frame);

    // Report view with whole-row selection.
    void OnInitialUpdate() override;

    void FillRsvIncomeList();
    void FillSellList();
    void FillEventList();
    void FillBadDebtsList();
    void FillStafferUseHistoryList();
    // The cash incomes of one income type each, from the one kept cash-income snapshot.
    void FillNormalUserIncomeList();
    void FillMemberCashIncomeList();
    void FillMemberRsvAdvIncomeList();
    void FillOtherIncomeList();
    void FillTimeCardSaleIncomeList();
    void FillGoodsSaleIncomeList();
    void FillMemberCashWithdrawals();
    // The cash income summed by income type 1, 2, 4, 5, 6, 7, 8, then the total.
    void FillCashIncomeList();
    // One row per check-out; a click lists its machine use below.
    void FillUserInfoList();
    // What previous shifts carried over and what the users on the books hold now.
    void FillUnsettledPrepayments();
    // The journal's check-outs, the last first, read afresh.
    void FillPayDataList();

    // The list's click: in user-details mode the first selected row's check-out number (the
    // leading digits of column 0) goes to the lower list; elsewhere nothing.
    void OnClick();

    // The sums of an income type's rows last listed (types 1 to 8).
    CY DueOf(SHORT type) const { return sums_.at(static_cast<std::size_t>(type)).due; }
    CY ReceivedOf(SHORT type) const { return sums_.at(static_cast<std::size_t>(type)).received; }

private:
    struct IncomeList;
    void FillIncomeTypeRecords(const IncomeList& kind);
    // The kept recordset at its first record, or read now and kept.
    template <class Read>
    const _RecordsetPtr& Kept(_RecordsetPtr& kept, Read read);
    const _RecordsetPtr& CashIncome();

    const CDatabaseHolder& holder_;
    IRecordsFrame& frame_;
    _RecordsetPtr m_pRsvIncome, m_pSell, m_pEvent, m_pBadDebts, m_pStafferUse, m_pUserInfo,
        m_pOpenDuty, m_pUserProp, m_pCashIncome;
    CY m_RsvTotal{0};
    std::array<records::IncomeSums, 9> sums_{};
    CY m_PrevCashAdv{0}, m_PrevRsvAdv{0}, m_CurCashAdv{0}, m_CurRsvAdv{0};
};

}  // namespace shiftglass
