/*
 * Carries a front-desk command from its checks through a dialog to the money change and the
 * bookings, returning early on a refusal or a cancelled dialog. Stored value sits in two places:
 * the member record, reached through Members(), and the advance payment of a logged-on account,
 * found with FindDeskUser. Changes to either, and the cash income booked here, run inside
 * MoneyStep, whose false result ends the command but takes back nothing done before it. A command
 * that books here reads one DutyStamp for its bookings, so they carry the same duty data.
 */
#include "CMemberDesk.h"

#include "CServerContext.h"
#include "CVerifyPswdDlg.h"
#include "CommodityDlgs.h"
#include "DeskCalls.h"
#include "DeskFrame.h"
#include "HarroletPtr.h"
#include "MemberBookings.h"
#include "MemberRsvDlgs.h"
#include "NewMemberDlgs.h"
#include "TessalyPtr.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "desk/CExtendValidDateDlg.h"
#include "desk/CMemberDrawCashDlg.h"
#include "ui/modal_driver.h"
#include "ui/wnd.h"

namespace {

constexpr int kPromptMemberPassword = 3;
constexpr int kPromptAttendant = 4;

// Creates a new business object for each use, so no command holds one across a modal dialog.
Ibus_MemberMPtr Members() { return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM); }

}  // namespace

CMemberDesk::CMemberDesk(DeskFrame& frame)
    : frame_(frame), window_(frame.Window()), context_(frame.Context()) {}

bool CMemberDesk::CheckOperator() {
    const std::string& password = context_.ServerSetting.AttendantPswd;
    return password.empty() ||
           CVerifyPswdDlg(kPromptAttendant, password, &window_).DoModal() == IDOK;
}

// The operator check comes first, so a refused attendant never sees the member-number dialog.
// OnSellGoodsRsv calls AskMemberID directly instead and relies on the member's own password.
std::optional<std::string> CMemberDesk::AskMember() {
    if (!CheckOperator()) return std::nullopt;
    return AskMemberID();
}

std::optional<std::string> CMemberDesk::AskMemberID() {
    CMemberIDDlg dialog(context_, &window_);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.m_strMemberID;
}

// The password is read from the member record before the prompt opens. Anything but IDOK, a cancel
// included, counts as a refusal.
bool CMemberDesk::AskMemberPassword(const std::string& memberID) {
    const std::string password = Members().GetPswd(memberID, context_.ConnMember.get()).utf8();
    return CVerifyPswdDlg(kPromptMemberPassword, password, &window_).DoModal() == IDOK;
}

std::string CMemberDesk::MemberType(const std::string& memberID) {
    return Members().GetMemberType(memberID, context_.ConnMember.get()).utf8();
}

// Reads the record's balance only. For a logged-on member the advance payment on the account comes
// on top, which OnMemberAddRsv adds itself.
CY CMemberDesk::MemberMoney(const std::string& memberID) {
    return Members().GetMoney(memberID, context_.ConnMember.get());
}

void CMemberDesk::ShowError(const std::string& text) {
    window_.MessageBox(text, "错误", MB_OK | MB_ICONERROR);
}

// Without a status bar the text is dropped silently, so a result the operator must see also needs
// a message box.
void CMemberDesk::ShowCompletion(const std::string& text) {
    if (CToolTipStatusBar* bar = frame_.StatusBar()) bar->SetPaneText(0, text);
}

void CMemberDesk::Announce(CY amount) { SpeakDeskAmount(context_, frame_.DeskServices(), amount); }

void CMemberDesk::AddToAccount(Ibus_UserCPtr& user, CY credit) {
    WithUserEvents(frame_.DeskServices(), user,
                   [&] { user.AddAdvPayment(-1, -1, CY{0}, credit, context_.ConnControl.get()); });
}

// Sets the timer type twice, on the live account and in its Control row, so that both agree on how
// the account is timed.
void CMemberDesk::TimeByAdvPayment(Ibus_UserCPtr& user, const std::string& memberID) {
    user.PutTimerType(TimerByAdvPayment);
    // (2) The card type stays in the stored word's high byte.
    const auto word = static_cast<std::int16_t>(user.GetCardType() * 256 + TimerByAdvPayment);
    // Card type 2, for example, is written as 512 plus the timer value. The timer value must stay
    // below 256, or it would carry into the card type.
    CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
        .UpdateTimerType(memberID, word, context_.ConnControl.get());
}

// Opens the account first and books afterwards, so a failed opening leaves no history, sale or
// income behind. The steps after the opening do not undo it when they fail.
void CMemberDesk::OnNewMember() {
    if (!CheckOperator()) return;
    CNewMemberAccountDlg dialog(context_, &window_);
    if (dialog.DoModal() != IDOK) return;
    // The last point at which the operator can back out; the account is written right after this
    // question.
    if (window_.MessageBox("确定开户吗？", "询问", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const MemberRecord& m = dialog.m_Record;
    const CY paid = m.Deposit;
    // The credit is the deposit plus the largess for it. A deposit of 100 with a largess of 20
    // credits 120, and CY counts ten-thousandths, so the sum is 1000000 + 200000 = 1200000. The
    // history and the sale take the credit; the income, the points and the voice take the 100
    // paid.
    const CY credit{paid.int64 + frame_.RsvLargressList().GetLargress(paid).int64};
    if (!MoneyStep("会员开户失败！", [&] { AddMember(context_, m, credit); })) return;
    const DutyStamp stamp = ReadDutyStamp(context_);
    // The history's time is the opening's.
    DutyStamp opened = stamp;
    opened.now = m.OpenDate;
    BookMemberHistory(context_, opened, m.MemberID, MemberEventOpened, credit);
    BookRsvSale(context_, stamp, m.MemberID, RsvSaleOpening, credit);
    const bool package = m.MemberType == context_.LimitTmUserTypeName;
    // The account, its history and the sale already stand at this point, which is why the text
    // says the opening succeeded. A failure here skips the package booking or the points, and the
    // completion messages.
    if (!MoneyStep("会员已开户，但现金收入没有记入！", [&] {
            BookCashIncome(context_, stamp,
                           package ? IncomeTimePackageSale : IncomeMemberStoredValue, m.MemberID,
                           m.MemberType, paid);
        }))
        return;
    // A time package gets its package booking with the valid date and never earns points here,
    // whatever the points mode. Other member types earn them now only in the top-up mode.
    if (package) {
        BookTimePackage(context_, stamp, m.MemberID, dialog.m_ValidDate);
    } else if (frame_.MemberDotRule().Mode == CMemberDotRule::kModeAtTopUp) {
        frame_.MemberDotRule().AddDot(m.MemberID, paid, 0, 1);
    }
    ShowCompletion("会员开户完成！");
    Announce(paid);
    AfxMessageBox("会员开户完成！");
}

// Tops up whichever place holds the member's running balance: the account when logged on,
// otherwise the member record. Time package members are refused, since their money goes through
// OnExtendValidDate.
void CMemberDesk::OnMemberAddRsv() {
    const std::optional<std::string> member = AskMember();
    if (!member) return;
    const std::string& id = *member;
    const std::string type = MemberType(id);
    CY balance = MemberMoney(id);
    Ibus_UserCPtr user = FindDeskUser(context_, id);
    // The dialog is given the whole balance: 30 in the record and 20 on the account make 50.
    if (user) balance.int64 += user.GetAdvPaymentRsv().int64;
    if (type == context_.LimitTmUserTypeName) {
        ShowError("用户类型错误！");
        return;
    }
    CMemberAddRsvDlg dialog(context_, frame_.RsvLargressList(), id, balance, &window_);
    if (dialog.DoModal() != IDOK) return;
    const CY amount{dialog.m_cyAddMoney};
    // As at the opening, the member is credited with the largess while the amount alone is what
    // was paid.
    const CY credit{amount.int64 + frame_.RsvLargressList().GetLargress(amount).int64};
    // (3) The account may have been checked out while the dialog was open.
    user = FindDeskUser(context_, id);
    if (!MoneyStep("增加储值金失败！", [&] {
            if (user)
                AddToAccount(user, credit);
            else
                Members().AddMoney(id, credit, context_.ConnMember.get());
        }))
        return;
    // Follows the credit, so the account is not switched to timing by advance payment when the
    // top-up failed.
    if (user) TimeByAdvPayment(user, id);
    // The credit is already in place here. A false result ends the command without the completion
    // text, the refresh of the account's display and the voice.
    if (!BookStoredValueBought(context_, frame_.MemberDotRule(), id, type, amount, credit)) return;
    ShowCompletion("增加储值金完成！");
    if (user) frame_.UpdateAdvPayment(id);
    Announce(amount);
    AfxMessageBox("增加储值金完成！");
}

// The counterpart of OnMemberAddRsv for time packages: it accepts just the member type that the
// top-up refuses.
void CMemberDesk::OnExtendValidDate() {
    const std::optional<std::string> member = AskMember();
    if (!member) return;
    const std::string& id = *member;
    if (MemberType(id) != context_.LimitTmUserTypeName) {
        ShowError("用户类型错误！");
        return;
    }
    CExtendValidDateDlg dialog(&window_);
    if (dialog.DoModal() != IDOK) return;
    // No largess is added here, so the same amount serves as credit, cash income, history and
    // sale.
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
    // Comes after the cash income, unlike at the opening, so a failed income booking leaves no
    // sale booked either.
    BookRsvSale(context_, stamp, id, RsvSaleAdded, charge);
    Announce(charge);
    AfxMessageBox("延长有效期完成！");
}

// Pays out against two consents, the attendant's password when one is set and the member's own.
// The amount is checked again after the dialog, before anything is subtracted.
void CMemberDesk::OnMemberDrawCash() {
    const std::optional<std::string> member = AskMember();
    if (!member) return;
    const std::string& id = *member;
    // Stored value is paid out only to a member who is checked out.
    if (FindDeskUser(context_, id)) {
        AfxMessageBox("会员必须结帐后才能提取现金!");
        return;
    }
    const std::string type = MemberType(id);
    if (!AskMemberPassword(id)) return;
    CMemberDrawCashDlg dialog(context_.CurrencyUtil, context_.ConnMember.get(), id, MemberMoney(id),
                              &window_);
    if (dialog.DoModal() != IDOK) return;
    const CY amount{dialog.m_cyDrawMoney};
    // Zero ends the command quietly: nothing is subtracted and no empty withdrawal reaches the
    // history.
    if (amount.int64 == 0) return;
    if (amount.int64 < 0) {
        AfxMessageBox("金额不能小于零！");
        return;
    }
    // (3) The balance as it is now, not as the dialog was given it.
    if (amount.int64 > MemberMoney(id).int64) {
        AfxMessageBox("提取现金不能多于储值金!");
        return;
    }
    if (!MoneyStep("提取现金失败！",
                   [&] { Members().SubMoney(id, amount, context_.ConnMember.get()); }))
        return;
    const DutyStamp stamp = ReadDutyStamp(context_);
    BookMemberHistory(context_, stamp, id, MemberEventCashWithdrawn, amount);
    // Cash leaving the till is a negative income.
    if (!MoneyStep("储值金已扣除，但现金支出没有记入！", [&] {
            // A withdrawal of 50 stands as 50 in the history but as -50 in the cash income, so
            // that the duty's total drops by what left the till.
            BookCashIncome(context_, stamp, IncomeMemberWithdrawal, id, type, CY{-amount.int64});
        }))
        return;
    CMemberDotRule& dotRule = frame_.MemberDotRule();
    // Takes back points for the withdrawn amount in the one mode that grants them at top-up. In
    // other modes the top-up gave none, so there is nothing to return.
    if (dotRule.Mode == CMemberDotRule::kModeAtTopUp) dotRule.SubDot(id, amount);
}

// An anonymous sale: no operator check and no member, hence the empty number and type in the
// income booking.
void CMemberDesk::OnSellGoodsCash() {
    CBuyCommodityDlg dialog(context_, "", PaymentCash, "", CY{0}, &window_);
    if (dialog.DoModal() != IDOK) return;
    const CY total = dialog.m_TotalMoney;
    const DutyStamp stamp = ReadDutyStamp(context_);
    // Once the dialog returns OK the goods count as sold. A failure here therefore reports only
    // the missing income, and the total is not announced.
    if (!MoneyStep("小商品已售出，但现金收入没有记入！",
                   [&] { BookCashIncome(context_, stamp, IncomeGoodsCash, "", "", total); }))
        return;
    Announce(total);
}

void CMemberDesk::OnSellGoodsRsv() {
    const std::optional<std::string> member = AskMemberID();
    if (!member) return;
    const std::string& id = *member;
    const std::string type = MemberType(id);
    if (type == context_.LimitTmUserTypeName) {
        window_.MessageBox("对不起，包时间卡不能购买小商品！", "提醒", MB_OK | MB_ICONWARNING);
        return;
    }
    const CY balance = MemberMoney(id);
    // Zero and negative balances both end here, before the member is asked for a password.
    if (balance.int64 <= 0) {
        window_.MessageBox("对不起，储值卡金额已经用完，无法购买小商品，请选择其他支付方式！",
                           "提醒", MB_OK | MB_ICONWARNING);
        return;
    }
    // The password is asked before the next message shows the balance.
    if (!AskMemberPassword(id)) return;
    window_.MessageBox(
        "储值卡剩余金额为￥" + context_.CurrencyUtil.GetCYString(balance).utf8() + "。", "提醒",
        MB_OK | MB_ICONINFORMATION);
    CBuyCommodityDlg dialog(context_, type, PaymentStoredValue, id, balance, &window_);
    if (dialog.DoModal() != IDOK) return;
    const CY total = dialog.m_TotalMoney;
    if (!MoneyStep("小商品已售出，但储值金没有扣除！",
                   [&] { Members().SubMoney(id, total, context_.ConnMember.get()); }))
        return;
    // Only the member's history is booked. No cash changes hands, as the stored value was booked
    // as income when it was bought.
    BookMemberHistory(context_, ReadDutyStamp(context_), id, MemberEventGoodsBought, total);
}

// Puts goods on a logged-on user's bill. No money moves and no income is booked now, because
// payment comes with the check-out.
void CMemberDesk::OnSellGoodsToAccount() {
    CSelectUserDlg select(context_, &window_);
    if (select.DoModal() != IDOK) return;
    const std::string id = select.m_strUserID;
    if (!FindDeskUser(context_, id)) return;
    CBuyCommodityDlg dialog(context_, FindDeskUser(context_, id).GetUserType().utf8(),
                            PaymentAtCheckOut, id, CY{0}, &window_);
    if (dialog.DoModal() != IDOK) return;
    // (3) The account as it is after the dialog.
    Ibus_UserCPtr user = FindDeskUser(context_, id);
    if (!user) return;
    // Adds to the charge already on the account instead of replacing it: 5 on the bill and goods
    // for 8 give 13.
    user.PutServiceCharge(CY{user.GetServiceCharge().int64 + dialog.m_TotalMoney.int64});
    frame_.UpdateServiceConsume(id);
}
