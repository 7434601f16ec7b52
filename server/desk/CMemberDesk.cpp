#include "CMemberDesk.h"

#include "CMainFrame.h"
#include "CServerContext.h"
#include "CVerifyPswdDlg.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "MemberBookings.h"
#include "MemberRsvDlgs.h"
#include "TessalyPtr.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "desk/CExtendValidDateDlg.h"
#include "ui/modal_driver.h"

namespace {

constexpr int kPromptMemberPassword = 3;
constexpr int kPromptAttendant = 4;

Ibus_MemberMPtr Members() { return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM); }

}  // namespace

CMemberDesk::CMemberDesk(CMainFrame& frame) : frame_(frame), context_(frame.Context()) {}

std::optional<std::string> CMemberDesk::AskMember() {
    const std::string& password = context_.ServerSetting.AttendantPswd;
    if (!password.empty() && CVerifyPswdDlg(kPromptAttendant, password, &frame_).DoModal() != IDOK)
        return std::nullopt;
    return AskMemberID();
}

std::optional<std::string> CMemberDesk::AskMemberID() {
    CMemberIDDlg dialog(context_, &frame_);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.m_strMemberID;
}

bool CMemberDesk::AskMemberPassword(const std::string& memberID) {
    const std::string password = Members().GetPswd(memberID, context_.ConnMember.get()).utf8();
    return CVerifyPswdDlg(kPromptMemberPassword, password, &frame_).DoModal() == IDOK;
}

std::string CMemberDesk::MemberType(const std::string& memberID) {
    return Members().GetMemberType(memberID, context_.ConnMember.get()).utf8();
}

CY CMemberDesk::MemberMoney(const std::string& memberID) {
    return Members().GetMoney(memberID, context_.ConnMember.get());
}

void CMemberDesk::ShowError(const std::string& text) {
    frame_.MessageBox(text, "错误", MB_OK | MB_ICONERROR);
}

void CMemberDesk::ShowCompletion(const std::string& text) {
    if (CToolTipStatusBar* bar = frame_.StatusBar()) bar->SetPaneText(0, text);
}

void CMemberDesk::Announce(CY amount) { SpeakDeskAmount(context_, frame_.DeskServices(), amount); }

void CMemberDesk::AddToAccount(Ibus_UserCPtr& user, const std::string& memberID, CY credit) {
    WithUserEvents(frame_.DeskServices(), user,
                   [&] { user.AddAdvPayment(-1, -1, CY{0}, credit, context_.ConnControl.get()); });
    user.PutTimerType(TimerByAdvPayment);
    // (2) The card type stays in the stored word's high byte.
    const auto word = static_cast<std::int16_t>(user.GetCardType() * 256 + TimerByAdvPayment);
    CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
        .UpdateTimerType(memberID, word, context_.ConnControl.get());
}

void CMemberDesk::OnMemberAddRsv() {
    const std::optional<std::string> member = AskMember();
    if (!member) return;
    const std::string& id = *member;
    const std::string type = MemberType(id);
    CY balance = MemberMoney(id);
    Ibus_UserCPtr user = FindDeskUser(context_, id);
    if (user) balance.int64 += user.GetAdvPaymentRsv().int64;
    if (type == context_.LimitTmUserTypeName) {
        ShowError("用户类型错误！");
        return;
    }
    CMemberAddRsvDlg dialog(context_, frame_.RsvLargressList(), id, balance, &frame_);
    if (dialog.DoModal() != IDOK) return;
    const CY amount{dialog.m_cyAddMoney};
    const CY credit{amount.int64 + frame_.RsvLargressList().GetLargress(amount).int64};
    // (3) The account may have been checked out while the dialog was open.
    user = FindDeskUser(context_, id);
    if (!MoneyStep("增加储值金失败！", [&] {
            if (user)
                AddToAccount(user, id, credit);
            else
                Members().AddMoney(id, credit, context_.ConnMember.get());
        }))
        return;
    if (!BookStoredValueBought(context_, frame_.MemberDotRule(), id, type, amount, credit)) return;
    ShowCompletion("增加储值金完成！");
    if (user) frame_.UserListModel().UpdateAdvPayment(id);
    Announce(amount);
    AfxMessageBox("增加储值金完成！");
}

void CMemberDesk::OnExtendValidDate() {
    const std::optional<std::string> member = AskMember();
    if (!member) return;
    const std::string& id = *member;
    if (MemberType(id) != context_.LimitTmUserTypeName) {
        ShowError("用户类型错误！");
        return;
    }
    CExtendValidDateDlg dialog(&frame_);
    if (dialog.DoModal() != IDOK) return;
    const CY charge{dialog.m_cyAmount};
    if (!MoneyStep("延长有效期失败！", [&] {
            CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                .UpdateValidDate(id, dialog.m_ValidDate, context_.ConnMember.get());
        }))
        return;
    if (!MoneyStep("延长有效期失败！",
                   [&] { Members().AddMoney(id, charge, context_.ConnMember.get()); }))
        return;
    const DutyStamp stamp = ReadDutyStamp(context_);
    BookMemberHistory(context_, stamp, id, MemberEventValidityExtended, charge);
    if (!MoneyStep("有效期已延长，但现金收入没有记入！", [&] {
            BookCashIncome(context_, stamp, IncomeTimePackageSale, id, context_.LimitTmUserTypeName,
                           charge);
        }))
        return;
    BookRsvSale(context_, stamp, id, RsvSaleAdded, charge);
    Announce(charge);
    AfxMessageBox("延长有效期完成！");
}
