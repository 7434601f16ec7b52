/*
 * Runs the member menu's commands as chains of early returns, so a step is reached only when those
 * before it succeeded. The helpers at the top hold the shared steps: Ask turns an exchange into a
 * readable reply or a message, AskMember adds the number prompt and the check of the result,
 * Change sends the altering request and Log hands a record to the view. The dialog code here
 * collects or shows values and sends nothing itself. Amounts stay integers of 1/10,000 yuan
 * throughout; they become Money for a request and fen for the voice.
 */
#include "MemberCommands.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iostream>
#include <optional>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "DeskEventRecord.h"
#include "SmallDialogs.h"
#include "clock/clock.h"
#include "common_cards/CardTables.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "desk/CExtendValidDateDlg.h"
#include "desk/CMemberDrawCashDlg.h"
#include "desk/DeskButtons.h"
#include "desk/DeskVoice.h"
#include "desk/MemberAmountForm.h"
#include "desk/MemberInfoForm.h"
#include "text/encoding_error.h"
#include "text/money.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {

constexpr const char* kCaptionNetwork = "通讯错误";
// The cashier's slots are shorter than the desk's: 96's body.
constexpr NewMemberLimits kCashierLimits{10, 10, 10, 10, false, true};

void Log(CMainFrame& frame, const std::string& number, std::int32_t operation, std::int64_t amount,
         std::string remark) {
    // The braced values follow the field order of DeskEventRecord, so reordering its fields would
    // silently shift them. The time is taken at this call, not when the dialog was opened. The
    // amount is signed and in 1/10,000 yuan: 50 yuan is logged as 500000.
    frame.View().AppendDeskEvent(
        {number, timekeeping::NowDate(), operation, amount, std::move(remark)});
}

void SayNoConnection(CWnd& owner) {
    owner.MessageBox("无法连接服务器！", kCaptionNetwork, MB_OK | MB_ICONSTOP);
}

// The reply to a query, or nothing after its failure was said: no answer, one that cannot be
// read, or a refusal.
template <class Reply>
std::optional<Reply> Ask(CWnd& owner, std::uint32_t command, const NetPacket& request) {
    NetPacket reply;
    // Whatever the error code, the user hears the same message; the reply is read only after a 0,
    // since otherwise it need not hold an answer.
    if (ExchangeWaiting(command, request, &reply) != 0) {
        SayNoConnection(owner);
        return std::nullopt;
    }
    // A packet that came whole can still hold text that does not convert. Stopping the exception
    // here lets the command end like a failed exchange instead of unwinding through the menu
    // handler; the detail goes to stderr only.
    try {
        return reply.Get<Reply>();
    } catch (const text::EncodingError& error) {
        std::cerr << "Tillorn: the server's reply to " << command
                  << " is not readable: " << error.what() << "\n";
        SayNoConnection(owner);
        return std::nullopt;
    }
}

NetPacket NumberPacket(std::uint32_t command, const std::string& number) {
    NetPacket request(command);
    request.Put(requestbody::NumberRequest{number});
    return request;
}

// 101 or 112 for the member of a number from IDD 250; nothing when cancelled or refused.
template <class Reply>
std::optional<std::pair<std::string, Reply>> AskMember(CMainFrame& frame, std::uint32_t command) {
    std::string number;
    if (!frame.AskUserID(&number)) return std::nullopt;
    // Reply cannot be deduced from the arguments, so each caller names the type that fits its
    // command; a wrong pair would compile and misread the body.
    auto found = Ask<Reply>(frame, command, NumberPacket(command, number));
    if (!found) return std::nullopt;
    // An exchange that worked can still carry a refusal. Result is judged here once, so the
    // callers use the other fields without testing it again.
    if (!ShowRequestFailure(frame, 0, found->Result)) return std::nullopt;
    // The number goes back with the reply because the changing request must name the same member
    // that the query was about.
    return std::make_pair(number, *found);
}

// Sends a body whose type must belong to the command, a match the compiler does not check. On
// false the calling command returns at once, so neither its log record nor its completion message
// appears for a change that did not happen.
template <class Body>
bool Change(CWnd& owner, std::uint32_t command, const Body& body) {
    NetPacket request(command);
    request.Put(body);
    return SendResultRequest(owner, command, request);
}

// 104, then the form and 96; true when the member was created.
bool CreateMember(CMainFrame& frame, const GCardHolderRecord* card, std::int32_t operation) {
    // The types are fetched before the form exists because its list is filled from them; without a
    // reply no form is shown.
    auto types =
        Ask<requestbody::MemberTypesReply>(frame, CmdGetMemberTypes, NetPacket(CmdGetMemberTypes));
    if (!types) return false;
    CCashierNewMemberDlg dialog(*types, card, &frame);
    if (dialog.DoModal() != IDOK) return false;
    // A reference into the dialog, valid because the dialog lives until this function returns.
    const MemberRecord& member = dialog.m_Record;
    if (!Change(frame, CmdAddMember, MemberInfoOf(member, dialog.m_ValidDate))) return false;
    // The operation comes from the caller, so the same steps log 3 for the menu command and 11 for
    // a converted card. Type and name share the remark, parted by a full-width comma.
    Log(frame, member.MemberID, operation, member.Deposit.int64,
        member.MemberType + "，" + member.Name);
    // The voice takes fen: a deposit of 100 yuan is 1000000 units and is passed as 10000.
    StartSpeakAmount(DeskFen(member.Deposit.int64));
    frame.MessageBox("会员开户完成！");
    return true;
}

// IDD 253 over 102's reply.
class CShowMemberInfoDlg : public CMemberInfoFormDlg {
public:
    CShowMemberInfoDlg(const requestbody::MemberInfoRecord& member, CWnd* parent)
        : CMemberInfoFormDlg(member.MemberID, parent), member_(member) {}

protected:
    MemberInfoRows Rows() override { return RowsOfMember(member_); }

private:
    // A copy, so that Rows() does not depend on the caller's reply staying alive.
    requestbody::MemberInfoRecord member_;
};

}  // namespace

// ---- IDD 249, 279 ----

CCashierNewMemberDlg::CCashierNewMemberDlg(const requestbody::MemberTypesReply& types,
                                           const GCardHolderRecord* card, CWnd* parent)
    : CNewMemberFormDlg(card ? IDD_NEW_MEMBER : IDD_NEW_MEMBER_ACCOUNT, kCashierLimits, card,
                        parent),
      types_(types) {}

BOOL CCashierNewMemberDlg::OnInitDialog() {
    CNewMemberFormDlg::OnInitDialog();
    // The types are copied out of the reply into the list the form expects. They come after the
    // base's own initialisation, which the form's controls may rely on.
    FillMemberTypes({types_.Types.begin(), types_.Types.end()}, kNormalUserType,
                    kLimitTmMemberType);
    FillPubTitle(types_.PubTitle);
    return FALSE;
}

// An empty type list cannot be put right in this form, so the dialog is ended as cancelled instead
// of staying open for another try. CreateMember then sees something other than IDOK and sends
// nothing.
bool CCashierNewMemberDlg::Accept() {
    if (memberType_->GetCount() > 0) return true;
    MessageBox("会员编号无效，请先到主程序“系统设置”中添加“用户类型”！");
    EndDialog(IDCANCEL);
    return false;
}

requestbody::MemberInfoRecord MemberInfoOf(const MemberRecord& member, DATE validDate) {
    requestbody::MemberInfoRecord record;
    record.MemberID = member.MemberID;
    record.MemberType = member.MemberType;
    record.Name = member.Name;
    record.CertificateType = member.CertificateType;
    record.CertificateID = member.CertificateID;
    record.Company = member.Company;
    record.Country = member.Country;
    record.Detail = member.Detail;
    record.OpenDate = member.OpenDate;
    // The opening deposit becomes the new account's whole remaining money; there is no separate
    // deposit field in the body.
    record.RemainMoney = Money::FromUnits(member.Deposit.int64);
    record.Remark = member.Remark;
    record.EndTm = validDate;
    // A new member starts without points. The value matters elsewhere: in a query's reply, -1 in
    // this field means that the member does not exist.
    record.MemberDot = 0;
    return record;
}

// ---- IDD 252 ----

CAddMemberRsvDlg::CAddMemberRsvDlg(std::string memberID, std::string name, std::int64_t balance,
                                   CWnd* parent)
    : CDialog(IDD_ADD_MEMBER_RSV, parent),
      memberID_(std::move(memberID)),
      name_(std::move(name)),
      balance_(balance) {
    SetWindowText("会员增加储值金");
    // The row marked true is the one typed into and is later used as a QLineEdit; the other two
    // are only written by this class.
    BuildMemberAmountForm(*this, IDC_MEMBER_GROUP,
                          {{"现有金额：", IDC_RSV_BALANCE},
                           {"增加金额：", IDC_RSV_AMOUNT, true},
                           {"剩余金额：", IDC_RSV_AFTER}});
    OnControlNotify(EN_CHANGE, IDC_RSV_AMOUNT, [this] { OnAmountChange(); });
}

BOOL CAddMemberRsvDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<QGroupBox*>(GetDlgItem(IDC_MEMBER_GROUP))
        ->setTitle(QString::fromStdString("会员 " + memberID_ + " " + name_));
    // Nothing has been typed yet, so the balance before and after are equal: 125000 units show as
    // ￥12.50 in both rows.
    for (const UINT id : {IDC_RSV_BALANCE, IDC_RSV_AFTER})
        SetDlgItemText(id, "￥" + DeskMoneyText(balance_));
    static_cast<QLineEdit*>(GetDlgItem(IDC_RSV_AMOUNT))->setMaxLength(8);
    GetDlgItem(IDC_RSV_AMOUNT)->setFocus();
    // By the MFC convention FALSE says that the handler has placed the focus itself, so it stays
    // on the amount.
    return FALSE;
}

void CAddMemberRsvDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_RSV_AMOUNT, m_cyAmount);
}

// Recomputes the last row only, on each edit; the value that is sent comes from DoDataExchange.
// With a balance of 500000 and 20 typed, the sum is 700000 and the row shows ￥70.00. When the text
// gives no amount, the row keeps what it last showed.
void CAddMemberRsvDlg::OnAmountChange() {
    const auto amount = TypedAmount(*this, IDC_RSV_AMOUNT);
    if (amount) SetDlgItemText(IDC_RSV_AFTER, "￥" + DeskMoneyText(balance_ + *amount));
}

// ---- IDD 251 ----

CChangeMemberPswdDlg::CChangeMemberPswdDlg(std::string memberID, std::string name, CWnd* parent)
    : CDialog(IDD_CHANGE_MEMBER_PSWD, parent),
      memberID_(std::move(memberID)),
      name_(std::move(name)) {
    SetWindowText("更改会员口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox(Dialog());
    ui::SetControlId(group, IDC_MEMBER_GROUP);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, UINT> rows[] = {{"输入原口令：", IDC_PSWD_OLD},
                                                 {"输入新口令：", IDC_PSWD_NEW},
                                                 {"验证新口令：", IDC_PSWD_NEW2}};
    int at = 0;
    for (const auto& [label, id] : rows) {
        auto* edit = new QLineEdit(group);
        ui::SetControlId(edit, id);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(10);
        grid->addWidget(new QLabel(label, group), at, 0);
        // The row index advances here, after the label has used it, so the label and its field
        // land in the same row.
        grid->addWidget(edit, at++, 1);
    }
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CChangeMemberPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<QGroupBox*>(GetDlgItem(IDC_MEMBER_GROUP))
        ->setTitle(QString::fromStdString(memberID_ + " " + name_));
    GetDlgItem(IDC_PSWD_OLD)->setFocus();
    return FALSE;
}

void CChangeMemberPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSWD_OLD, m_strOld);
    DDX_Text(pDX, IDC_PSWD_NEW, m_strNew);
    DDX_Text(pDX, IDC_PSWD_NEW2, m_strNew2);
}

void CChangeMemberPswdDlg::OnOK() {
    // The members must be filled from the fields first, because the comparison below looks at the
    // members and not at the controls.
    if (!UpdateData(TRUE)) return;
    if (m_strNew != m_strNew2) {
        MessageBox("新口令验证失败,请重新填写!");
        // The dialog stays open with the repeated password focused; only a matching pair reaches
        // IDOK and so the server.
        GetDlgItem(IDC_PSWD_NEW2)->setFocus();
        return;
    }
    EndDialog(IDOK);
}

// ---- IDD 253 ----

MemberInfoRows RowsOfMember(const requestbody::MemberInfoRecord& member) {
    // Builds display text only. Money is cut and not rounded to two decimals, so 123456 units
    // (12.3456 yuan) show as ￥12.34, and the certificate type's code is replaced by its name.
    return {
        {"会员编号：", member.MemberID},
        {"会员类型：", member.MemberType},
        {"开户时间：", text::FormatDate(member.OpenDate, "%Y/%m/%d %H:%M")},
        {"    金额：", "￥" + DeskMoneyText(member.RemainMoney.Units())},
        {"    姓名：", member.Name},
        {"证件类型：", cards::CertificateTypeName(member.CertificateType)},
        {"证件编号：", member.CertificateID},
        {"单位名称：", member.Company},
        {"  国家名：", member.Country},
        {"详细描述：", member.Detail},
        {"    备注：", member.Remark},
        {"    积点：", std::to_string(member.MemberDot)},
    };
}

// ---- the commands ----

void RunNewMember(CMainFrame& frame) { CreateMember(frame, nullptr, DeskAddMember); }

void RunAddMemberRsv(CMainFrame& frame) {
    const auto member = AskMember<requestbody::MemberForRsvReply>(frame, CmdQueryMemberForRsv);
    if (!member) return;
    const auto& [number, found] = *member;
    CAddMemberRsvDlg dialog(number, found.Name, found.StoredValue.Units(), &frame);
    if (dialog.DoModal() != IDOK) return;
    if (!Change(frame, CmdAddMemberRsv,
                requestbody::MemberAmount{number, Money::FromUnits(dialog.m_cyAmount)}))
        return;
    // What is logged and spoken is the amount typed at the desk, not what the server may have
    // credited on top.
    Log(frame, number, DeskAddMemberRsv, dialog.m_cyAmount, found.Name);
    StartSpeakAmount(DeskFen(dialog.m_cyAmount));
    frame.MessageBox("增加储值金完成！");
}

void RunExtendLimitTm(CMainFrame& frame) {
    // The same query as for adding stored value; here it serves to confirm the member and to get
    // the name for the log.
    const auto member = AskMember<requestbody::MemberForRsvReply>(frame, CmdQueryMemberForRsv);
    if (!member) return;
    const auto& [number, found] = *member;
    CExtendValidDateDlg dialog(&frame);
    if (dialog.DoModal() != IDOK) return;
    // Charge and new end date travel in one request, so the desk never sends one without the
    // other.
    if (!Change(frame, CmdExtendMemberLimitTm,
                requestbody::MemberExtension{number, Money::FromUnits(dialog.m_cyAmount),
                                             dialog.m_ValidDate}))
        return;
    // The charge enters the running total through its record alone.
    Log(frame, number, DeskExtendLimitTm, dialog.m_cyAmount, found.Name);
    StartSpeakAmount(DeskFen(dialog.m_cyAmount));
    frame.MessageBox("延长有效期完成！");
}

void RunChangeMemberPswd(CMainFrame& frame) {
    // 101 for the name: 105 would count a guess against the member.
    const auto member = AskMember<requestbody::MemberForRsvReply>(frame, CmdQueryMemberForRsv);
    if (!member) return;
    const auto& [number, found] = *member;
    CChangeMemberPswdDlg dialog(number, found.Name, &frame);
    if (dialog.DoModal() != IDOK) return;
    if (!Change(frame, CmdUpdateMemberPswd,
                requestbody::MemberPswdChange{number, dialog.m_strOld, dialog.m_strNew}))
        return;
    frame.MessageBox("更改口令完成！");
    // A password change moves no money, hence the 0. Neither password is put into the record.
    Log(frame, number, DeskMemberPswd, 0, found.Name);
}

void RunShowMemberInfo(CMainFrame& frame) {
    std::string number;
    if (!frame.AskUserID(&number)) return;
    // Ask is used directly because this reply has no Result field for AskMember to test; a missing
    // member is told by the points below.
    const auto member = Ask<requestbody::MemberInfoRecord>(frame, CmdGetMemberInfo,
                                                           NumberPacket(CmdGetMemberInfo, number));
    if (!member) return;
    if (member->MemberDot == -1) {
        frame.MessageBox("该会员不存在!");
        return;
    }
    CShowMemberInfoDlg dialog(*member, &frame);
    dialog.DoModal();
    // Looking at a member is logged too, however the dialog was closed, and under the number the
    // server returned instead of the one typed.
    Log(frame, member->MemberID, DeskMemberInfo, 0, member->Name);
}

void RunDrawCash(CMainFrame& frame) {
    const auto member = AskMember<requestbody::MemberForCashReply>(frame, CmdQueryMemberForCash);
    if (!member) return;
    const auto& [number, found] = *member;
    std::string password;
    // The password is asked for before the draw dialog opens, so without it neither the balance
    // nor a payout is offered.
    if (!AskMemberPassword(frame, number, &password)) return;
    CMemberDrawCashDlg dialog(frame.Currency(), nullptr, number, found.StoredValue.ToCY(), &frame);
    if (dialog.DoModal() != IDOK) return;
    if (!Change(frame, CmdRsvToCash,
                requestbody::MemberAmount{number, Money::FromUnits(dialog.m_cyDrawMoney)}))
        return;
    // Negative because money leaves the till: drawing 30 yuan is logged as -300000, while the
    // request carries the positive amount.
    Log(frame, number, DeskRsvToCash, -dialog.m_cyDrawMoney, found.Name);
    frame.MessageBox("提取现金完成！");
}

bool RunCardToMember(CMainFrame& frame, const GCardHolderRecord& card) {
    // Checked against the password in the card's own record, without asking the server. The card
    // is then passed by pointer, which also makes the form choose IDD 279's counterpart for cards.
    CMemberPswdDlg password(card.Password, &frame);
    if (password.DoModal() != IDOK) return false;
    return CreateMember(frame, &card, DeskGCardAddMember);
}
