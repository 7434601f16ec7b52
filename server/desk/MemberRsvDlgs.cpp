#include "MemberRsvDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

#include "CServerContext.h"
#include "ContextServices.h"
#include "HarroletPtr.h"
#include "common_members/CRsvLargressList.h"
#include "desk/DeskAmounts.h"
#include "desk/DeskButtons.h"
#include "desk/MemberAmountForm.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "text/gbk.h"
#include "text/money.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {

constexpr const char* kMemberIDTitle = "会员编号";
// The card-reader program's window, the one sender of member numbers.
constexpr const char* kCardProgramTitle = "Mifare";

}  // namespace

CMemberIDDlg::CMemberIDDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_MEMBER_ID, parent), context_(context) {
    SetWindowText(kMemberIDTitle);
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("请输入会员编号：", Dialog()));
    auto* edit = new QLineEdit(Dialog());
    ui::SetControlId(edit, IDC_MEMBER_ID);
    layout->addWidget(edit);
    AddOkCancel(*this, layout);
    OnControlNotify(EN_CHANGE, IDC_MEMBER_ID, [this] { OnInputChange(); });
}

CMemberIDDlg::~CMemberIDDlg() = default;

BOOL CMemberIDDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The card program sends the number of the next card to this window.
    WriteMifareOPFlag(7);
    endpoint_ = std::make_unique<ipc::WindowEndpoint>(
        kMemberIDTitle, "CMemberIDDlg",
        [this](const ipc::WindowMessage& message) { return OnWindowMessage(message); });
    if (!endpoint_->Open()) std::cerr << "Corvala: " << endpoint_->Error() << "\n";
    static_cast<QLineEdit*>(GetDlgItem(IDC_MEMBER_ID))->setMaxLength(10);
    GetDlgItem(IDC_MEMBER_ID)->setFocus();
    return FALSE;
}

void CMemberIDDlg::EndOfRun() {
    endpoint_.reset();
    CDialog::EndOfRun();
}

void CMemberIDDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MEMBER_ID, m_strMemberID);
    DDV_MaxChars(pDX, m_strMemberID, 10);
}

void CMemberIDDlg::OnInputChange() {
    const std::string text = GetDlgItemText(IDC_MEMBER_ID);
    // Ten characters are a proximity card's number; the card map names its member.
    if (text.size() != 10) return;
    SetDlgItemText(IDC_MEMBER_ID, context_.CodeReader.GetCodeByProxID(text).utf8());
}

std::intptr_t CMemberIDDlg::OnWindowMessage(const ipc::WindowMessage& message) {
    if (message.message != ipc::kCopyDataMessage || message.data.empty() || !IsOpen()) return 0;
    const ipc::WindowHandle program = ipc::FindWindow(nullptr, kCardProgramTitle);
    if (program == 0 || message.sender != program) return 0;
    // At most the 11 bytes of the number's slot, terminated within them.
    char slot[11] = {};
    std::copy_n(message.data.data(), std::min<std::size_t>(message.data.size(), 10), slot);
    const auto number = text::TryUtf8FromGbk(text::ReadSlot(slot, sizeof slot));
    if (!number) return 0;
    // As if typed: the edit's limit holds, and OK checks it before anything is used.
    static_cast<QLineEdit*>(GetDlgItem(IDC_MEMBER_ID))->setText(QString::fromStdString(*number));
    OnOK();
    return 1;
}

void CMemberIDDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strMemberID.size() < 3) {
        AfxMessageBox("会员编号无效，请重新输入会员编号！");
        GetDlgItem(IDC_MEMBER_ID)->setFocus();
        return;
    }
    auto records = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .GetByMemberID(m_strMemberID, context_.ConnMember.get());
    if (records.GetRecordCount() < 1) {
        AfxMessageBox("该会员不存在，请重新输入会员编号！");
        GetDlgItem(IDC_MEMBER_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}

CMemberAddRsvDlg::CMemberAddRsvDlg(CServerContext& context, const CRsvLargressList& largess,
                                   std::string memberID, CY balance, CWnd* parent)
    : CDialog(IDD_MEMBER_ADD_RSV, parent),
      context_(context),
      largess_(largess),
      memberID_(std::move(memberID)),
      balance_(balance) {
    SetWindowText("会员增加储值金");
    BuildMemberAmountForm(*this, IDC_ADD_RSV_GROUP,
                          {{"现有金额：", IDC_ADD_RSV_BALANCE},
                           {"增加金额：", IDC_ADD_RSV_AMOUNT, true},
                           {"赠送金额：", IDC_ADD_RSV_BONUS},
                           {"剩余金额：", IDC_ADD_RSV_AFTER}});
    OnControlNotify(EN_CHANGE, IDC_ADD_RSV_AMOUNT, [this] { OnAmountChange(); });
}

BOOL CMemberAddRsvDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenMemberAmountForm(*this, context_.CurrencyUtil, context_.ConnMember.get(), IDC_ADD_RSV_GROUP,
                         memberID_, balance_, {IDC_ADD_RSV_BALANCE, IDC_ADD_RSV_AFTER},
                         IDC_ADD_RSV_AMOUNT);
    SetDlgItemText(IDC_ADD_RSV_BONUS, "￥0.00");
    return FALSE;
}

void CMemberAddRsvDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_ADD_RSV_AMOUNT, m_cyAddMoney);
}

void CMemberAddRsvDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Zero changes nothing; less than nothing is no top-up.
    if (RefuseBelowZero(*this, m_cyAddMoney, IDC_ADD_RSV_AMOUNT)) return;
    EndDialog(IDOK);
}

void CMemberAddRsvDlg::OnAmountChange() {
    const auto amount = TypedAmount(*this, IDC_ADD_RSV_AMOUNT);
    if (!amount) return;
    m_cyAddMoney = *amount;
    const CY bonus = largess_.GetLargress(CY{m_cyAddMoney});
    SetDlgItemText(IDC_ADD_RSV_BONUS, desk::AmountText(context_.CurrencyUtil, bonus));
    SetDlgItemText(
        IDC_ADD_RSV_AFTER,
        desk::AmountText(context_.CurrencyUtil, CY{balance_.int64 + m_cyAddMoney + bonus.int64}));
}
