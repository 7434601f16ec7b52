// The frame's commands that move a member's money: the stored value added, the validity of a
// time-package member extended, the cash taken out. Each books all its rows or none, into the
// duty open when it books.
#include "AmountDialogs.h"
#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "Sappeta.h"
#include "common_binding/Binding.h"
#include "common_members/MemberBookings.h"
#include "desk/CExtendValidDateDlg.h"
#include "ui/modal_driver.h"

namespace {

// A new object for each use, so a booking step holds none between its creation and its run; the
// connection goes with each call.
Ibus_MemberMPtr Members() { return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM); }

}  // namespace

// The commands call this after their dialog has closed and before the first step, so the stamp is
// that of the duty open when booking starts. A failed read is reported here: a caller that gets
// nullopt just returns, without a second message.
std::optional<DutyStamp> CMainFrame::OpenDutyNow() {
    // A hand-over at the desk closes the duty loaded before; its successor is the one to book
    // into.
    try {
        // This loads into the shared holder, so other readers of m_pCurDuty see the successor from
        // here on too.
        theHolder.m_pCurDuty.Load(theHolder.m_strPubTitle, theHolder.m_pConnBusiness.get());
        return ReadDutyStamp(theHolder.m_pCurDuty);
    } catch (const com::ComError& error) {
        MessageBox(std::string("读取当前班次失败，没有记帐：") + error.what(), ui::kCaptionError,
                   MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
}

// The steps' lambdas capture the caller's locals by reference. That holds because they run inside
// this call, while those locals are alive; a step must not be kept for later. Without withBusiness
// the booking gets a null business connection and works on the member connection alone.
bool CMainFrame::Book(const std::vector<CMemberBooking::Step>& steps, bool withBusiness) {
    CMemberBooking booking(theHolder.m_pConnMember.get(),
                           withBusiness ? theHolder.m_pConnBusiness.get() : nullptr);
    const auto failure = booking.Run(steps);
    // Stored before the failure test, so the count is that of the last booking whether it
    // succeeded or failed.
    m_nLastCommits = booking.Commits();
    if (!failure) return true;
    MessageBox(failure->step + "失败，本次操作没有记入：" + failure->error, ui::kCaptionError,
               MB_OK | MB_ICONERROR);
    return false;
}

// The result is the reverse of the argument: true means refused, with the user already told, and
// the caller returns. Adding money passes the negated test to keep time-package members out;
// extending the validity passes the test as it is.
bool CMainFrame::RefuseMemberType(bool wanted) {
    if (wanted) return false;
    MessageBox("用户类型错误！", ui::kCaptionError, MB_OK | MB_ICONERROR);
    return true;
}

void CMainFrame::OnAddMoney() {
    if (m_strCurMemberID.empty()) {
        AfxMessageBox("请选择增加金额的会员！", MB_OK);
        return;
    }
    // A copy, so the member booked stays the one the dialog was opened for, even if the selection
    // changes meanwhile.
    const std::string id = m_strCurMemberID;
    _Connection* member = theHolder.m_pConnMember.get();
    const std::string type = Members().GetMemberType(id, member).utf8();
    if (RefuseMemberType(!theHolder.IsLimitTmMember(type))) return;
    CAddMoneyDlg dialog(id, Members().GetMoney(id, member), this);
    if (dialog.DoModal() != IDOK) return;
    BookAddMoney(id, type, CY{dialog.m_cyAddMoney});
}

// False means that the duty could not be read or that a step failed; the message has been shown in
// both cases, and the view is left as it was.
bool CMainFrame::BookAddMoney(const std::string& id, const std::string& type, CY amount) {
    const auto stamp = OpenDutyNow();
    if (!stamp) return false;
    _Connection* member = theHolder.m_pConnMember.get();
    _Connection* business = theHolder.m_pConnBusiness.get();
    // Each step's text is the start of the message Book shows: a failure of the first one reads
    // "增加储值金失败，本次操作没有记入：" and then the error.
    std::vector<CMemberBooking::Step> steps = {
        {"增加储值金", [&] { Members().AddMoney(id, amount, member); }},
        {"记入现金收入",
         [&] { BookCashIncome(business, *stamp, IncomeMemberStoredValue, id, type, amount); }},
        {"记入储值销售", [&] { BookRsvSale(member, *stamp, id, RsvSaleAdded, amount); }},
        {"记入会员历史",
         [&] { BookMemberHistory(member, *stamp, id, MemberEventStoredValueAdded, amount); }},
    };
    // Put in the same list, the points are booked or dropped together with the money. In any other
    // mode a top-up adds no points here.
    if (m_DotRule.Mode == CMemberDotRule::kModeAtTopUp)
        steps.push_back({"记入会员积点", [&] { m_DotRule.AddMemberDot(id, amount); }});
    if (!Book(steps)) return false;
    m_pMembersView->ShowMember(id);
    return true;
}

void CMainFrame::OnExtendValidity() {
    CExtendValidDateDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const std::string id = m_strCurMemberID;
    _Connection* member = theHolder.m_pConnMember.get();
    // No member, or one deleted meanwhile, has no type to extend.
    std::string type;
    try {
        if (!id.empty()) type = Members().GetMemberType(id, member).utf8();
    } catch (const com::ComError&) {
    }
    if (RefuseMemberType(theHolder.IsLimitTmMember(type))) return;
    const CY amount{dialog.m_cyAmount};
    const DATE until = dialog.m_ValidDate;
    const auto stamp = OpenDutyNow();
    if (!stamp) return;
    _Connection* business = theHolder.m_pConnBusiness.get();
    // The income row goes through the business connection, the other four steps through the member
    // connection, so this booking needs both.
    const bool booked = Book({
        {"记入会员历史",
         [&] { BookMemberHistory(member, *stamp, id, MemberEventValidityExtended, amount); }},
        {"记入现金收入",
         [&] {
             BookCashIncome(business, *stamp, IncomeTimePackageSale, id, theHolder.m_strLimitTmUser,
                            amount);
         }},
        {"记入储值销售", [&] { BookRsvSale(member, *stamp, id, RsvSaleAdded, amount); }},
        {"延长有效期",
         [&] {
             CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                 .UpdateValidDate(id, until, member);
         }},
        // What a time-package member paid for it is summed in the balance.
        {"增加储值金", [&] { Members().AddMoney(id, amount, member); }},
    });
    if (!booked) return;
    m_pMembersView->ShowMember(id);
    AfxMessageBox("延长有效期完成！", MB_OK);
}

// Both kinds of member may withdraw: the type is read for the income row, not to refuse anyone.
void CMainFrame::OnWithdrawCash() {
    if (m_strCurMemberID.empty()) {
        AfxMessageBox("请选择提取现金的会员！", MB_OK);
        return;
    }
    const std::string id = m_strCurMemberID;
    _Connection* member = theHolder.m_pConnMember.get();
    const std::string type = Members().GetMemberType(id, member).utf8();
    CMemberDrawCashDlg dialog(theHolder.m_pCurrency, nullptr, id, Members().GetMoney(id, member),
                              this);
    if (dialog.DoModal() != IDOK) return;
    const CY amount{dialog.m_cyDrawMoney};
    const auto stamp = OpenDutyNow();
    if (!stamp) return;
    _Connection* business = theHolder.m_pConnBusiness.get();
    std::vector<CMemberBooking::Step> steps = {
        {"扣除储值金", [&] { Members().SubMoney(id, amount, member); }},
        // The history keeps the amount paid out; the till's income is less by it.
        {"记入会员历史",
         [&] { BookMemberHistory(member, *stamp, id, MemberEventCashWithdrawn, amount); }},
        {"记入现金收入",
         [&] {
             // CY counts ten-thousandths: for 50.00 paid out, amount.int64 is 500000, the history
             // keeps 500000 and the income row gets -500000.
             BookCashIncome(business, *stamp, IncomeMemberWithdrawal, id, type, CY{-amount.int64});
         }},
    };
    // The counterpart of BookAddMoney: where a top-up earns points, taking the money out takes
    // points back, in the same booking.
    if (m_DotRule.Mode == CMemberDotRule::kModeAtTopUp)
        steps.push_back({"记入会员积点", [&] { m_DotRule.SubMemberDot(id, amount); }});
    if (!Book(steps)) return;
    m_pMembersView->ShowMember(id);
}
