/*
 * Fills one list control with whichever record kind the frame asks for. Each fill opens a
 * ListFill, gets its rows and ends with Done and a closing text; most hand a reader to a shared
 * function in records, while the prepayments and the journal build their rows here. The readers go
 * through Kept, which holds one recordset per kind in a member, and the cash-income lists all
 * share a single one. Sums that belong to a snapshot are kept beside it, so rows and totals shown
 * later still agree.
 */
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
#include "common_records/RecordRows.h"
#include "common_records/RecordsFrame.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::ListFill;
using records::RecordFields;
using reports::AddMoney;
using reports::PageValues;

namespace {

// Money texts without the "￥", as the closing texts put them.
std::string Digits(const PageValues& values, CY amount) {
    // Cuts the sign by its length in bytes, not characters, as it takes several in UTF-8: "￥12.50"
    // becomes "12.50". The text from Money has to begin with that sign.
    return values.Money(amount).substr(std::string("￥").size());
}

}  // namespace

namespace shiftglass {

struct CViewMain::IncomeList {
    records::IncomeColumns columns;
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
    // The test is whether a recordset is held, not whether it has rows, so a kind without records
    // is not queried again. If read throws, kept stays empty and the next choice tries once more.
    // The rewind is needed because the previous fill has walked through the rows.
    if (kept) {
        // An empty snapshot has no record to move to.
        if (kept.GetRecordCount() != 0) kept.MoveFirst();
    } else {
        kept = read();
    }
    return kept;
}

// The seven income types and their summary draw on this one recordset, so a type's list and its
// line in the summary rest on the same data.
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
    // A click beside the rows can leave nothing selected; the lower list then stays as it is.
    if (row < 0) return;
    // The conversion stops at the first character that is no digit, and a text without leading
    // digits gives 0.
    const LONG checkOutID =
        static_cast<LONG>(std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10));
    frame_.SubView().FillUseHistoryList(checkOutID);
}

// The closing total comes from a second query, made together with the rows. When the snapshot is
// shown again the inner reader does not run, and m_RsvTotal supplies the figure from the first
// time.
void CViewMain::FillRsvIncomeList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListRsvIncome(GetListCtrl(), holder_, [this](CY& total) {
        const _RecordsetPtr& rows = Kept(m_pRsvIncome, [this] {
            const auto rsvIncome = CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB);
            const LONG duty = holder_.DutyID();
            _RecordsetPtr read = rsvIncome.ListByDutyID(duty, holder_.BusinessConnection());
            // The total belongs to the same snapshot.
            m_RsvTotal = rsvIncome.CalcTotalMoneyByDutyID(duty, holder_.BusinessConnection());
            // Returned after the total has been calculated: if that call throws, the rows are not
            // kept either, and no snapshot stands without its total.
            return read;
        });
        // Outside the inner reader on purpose, as the caller needs the total on repeated showings
        // too.
        total = m_RsvTotal;
        return rows;
    }));
}

// Sales are read over the commodity connection, unlike the incomes and events, which come from the
// business one.
void CViewMain::FillSellList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListSells(GetListCtrl(), holder_, [this] {
        return Kept(m_pSell, [this] {
            return CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
                .ListByDutyID(holder_.DutyID(), holder_.SellConnection());
        });
    }));
}

void CViewMain::FillEventList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListEvents(GetListCtrl(), [this] {
        return Kept(m_pEvent, [this] {
            return CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB)
                .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
        });
    }));
}

void CViewMain::FillBadDebtsList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListBadDebts(
        GetListCtrl(), holder_,
        [this] {
            return Kept(m_pBadDebts, [this] {
                return CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                    .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
            });
        },
        70));
}

void CViewMain::FillStafferUseHistoryList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListStafferUse(GetListCtrl(), [this] {
        return Kept(m_pStafferUse, [this] {
            return CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
                .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
        });
    }));
}

void CViewMain::FillIncomeTypeRecords(const IncomeList& kind) {
    ListFill fill(GetListCtrl(), frame_);
    // The income type is itself the index, so the array has nine slots to reach type 8; at()
    // throws for anything beyond.
    records::IncomeSums& sums = sums_.at(static_cast<std::size_t>(kind.columns.type));
    // Cleared before the rows are read: if the listing throws, DueOf and ReceivedOf answer zero
    // for this type and not the figures of an earlier showing.
    sums = {};
    sums = records::ListIncomeOfType(GetListCtrl(), holder_, kind.columns,
                                     [this] { return CashIncome(); });
    const PageValues values(holder_.Currency());
    // Withdrawals are money paid out, so their text names one sum; the other types show what was
    // due beside what was received.
    if (kind.withdrawal) {
        fill.Done(records::RecordCount(sums.count) + "     累计提取款：￥" +
                  Digits(values, sums.due));
    } else {
        fill.Done(records::RecordCount(sums.count) + "     累计应收款：￥" +
                  Digits(values, sums.due) + "     累计实收款：￥" + Digits(values, sums.received));
    }
}

void CViewMain::FillNormalUserIncomeList() {
    FillIncomeTypeRecords({{1, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillMemberCashIncomeList() {
    FillIncomeTypeRecords({{2, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillMemberRsvAdvIncomeList() {
    FillIncomeTypeRecords({{4, 140, "应收款", "实收款"}, false});
}

void CViewMain::FillOtherIncomeList() {
    FillIncomeTypeRecords({{7, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillTimeCardSaleIncomeList() {
    FillIncomeTypeRecords({{5, 105, "应收款", "实收款"}, false});
}

void CViewMain::FillGoodsSaleIncomeList() {
    FillIncomeTypeRecords({{6, 105, "应收款", "实收款"}, false});
}

// Takes the same path as the incomes, with type 8 and its own column titles, so the sum called due
// holds the amounts withdrawn.
void CViewMain::FillMemberCashWithdrawals() {
    FillIncomeTypeRecords({{8, 105, "提取金额", "实际提取金额"}, true});
}

void CViewMain::FillCashIncomeList() {
    ListFill fill(GetListCtrl(), frame_);
    // The viewer's own order: the goods sales before the other income.
    static constexpr SHORT kOrder[] = {1, 2, 4, 5, 6, 7, 8};
    fill.Done(records::ListIncomeSummary(
        GetListCtrl(), holder_, [this] { return CashIncome(); }, kOrder, sums_));
}

// OnClick reads the check-out number back from column 0 of these rows, so that column has to keep
// beginning with it.
void CViewMain::FillUserInfoList() {
    ListFill fill(GetListCtrl(), frame_);
    fill.Done(records::ListUserInfo(GetListCtrl(), holder_, [this] {
        return Kept(m_pUserInfo, [this] {
            return CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
                .ListByDutyID(holder_.DutyID(), holder_.BusinessConnection());
        });
    }));
}

// Puts two independent snapshots side by side: what the current duty's record carried over, and
// the totals over the users. Each has its own guard, so if the second read fails the first stays
// kept and only the second is repeated next time.
void CViewMain::FillUnsettledPrepayments() {
    CListCtrl& list = GetListCtrl();
    ListFill fill(list, frame_);
    records::InsertColumns(list, {{"类型", 105}, {"金额", 91}});
    if (!m_pOpenDuty) {
        const _RecordsetPtr open = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                                       .GetCurrent(holder_.BusinessConnection());
        // Both amounts are gathered in locals and stored after the last field has been read. Were
        // m_pOpenDuty set earlier, an error in a field would leave it looking loaded with stale
        // amounts. Without a current duty both remain zero.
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
        // The users' balances come over the control connection, not the business one used above.
        const _RecordsetPtr totals = CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
                                         .CalcTotalAdvPay(holder_.ControlConnection());
        CY cash{0}, rsv{0};
        if (totals.GetRecordCount() != 0) {
            // No user on the books sums to NULL.
            const RecordFields sums(totals, {"TotalCashAdv", "TotalRsvAdv"});
            cash = sums.MoneyOrZero(0);
            rsv = sums.MoneyOrZero(1);
        }
        // Holding the recordset is what marks the amounts as loaded; later showings use the two
        // members alone.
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
    // Goes past Kept, so check-outs written to the journal since the last showing appear on the
    // next choice.
    const std::vector<PayDataEntry> entries = ReadPayData(PayDataFile(holder_.ProgramFolder()));
    const PageValues values(holder_.Currency());
    CY total{0};
    // Numbers the entries downwards: three entries get 3, 2, 1, so the last in the journal carries
    // the lowest number for the sort below.
    LPARAM countDown = static_cast<LPARAM>(entries.size());
    // Hidden while it fills: one repaint at the end, not one per check-out.
    list.setUpdatesEnabled(false);
    // Switches painting back on in its destructor, so the list does not stay frozen when a row
    // throws halfway.
    struct Shown {
        QWidget* widget;
        ~Shown() { widget->setUpdatesEnabled(true); }
    } shown{&list};
    for (const PayDataEntry& entry : entries) {
        // Appended at the end, so the returned index stays good for the texts and the item data of
        // this entry.
        const int row = list.InsertItem(list.GetItemCount(), std::string());
        list.SetItemText(row, 0, entry.UserID);
        list.SetItemText(row, 1, PageValues::Moment(entry.Begin));
        list.SetItemText(row, 2, FormatDuration(entry.Begin, entry.End));
        list.SetItemText(row, 3, values.Money(entry.ComputerConsume));
        list.SetItemText(row, 4, values.Money(entry.ServiceConsume));
        list.SetItemText(row, 5, values.Money(entry.PaymentByCash));
        list.SetItemText(row, 6, values.Money(entry.FactPaymentByCash));
        // Adds what was actually paid, not what was due: an entry with 10.00 due and 8.00 paid
        // adds 8.00.
        total = AddMoney(total, entry.FactPaymentByCash);
        list.SetItemData(row, static_cast<DWORD_PTR>(countDown--));
    }
    // Sorted once after the loop; sorting earlier would move rows while they are still addressed
    // by index.
    list.SortItems(ComparePayDataItems, 0);
    fill.Done("结帐总金额：￥" + Digits(values, total));
}

}  // namespace shiftglass
