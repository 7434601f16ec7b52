#include "OpenNormalUserDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CBeginFixedTmDlg.h"
#include "CServerContext.h"
#include "DeskCalls.h"
#include "RegisterDialogs.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"
#include "ui/spin_button_ctrl.h"

namespace {

QHBoxLayout* OkCancel(CDialog& dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("确定", dialog.Dialog());
    auto* cancel = new QPushButton("取消", dialog.Dialog());
    dialog.AttachButton(ok, IDOK);
    dialog.AttachButton(cancel, IDCANCEL);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace

COpenUserIDDlg::COpenUserIDDlg(CWnd* parent) : CDialog(IDD_OPEN_USER_ID, parent) {
    SetWindowText("开户用户编号");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("请输入用户编号：", Dialog()));
    auto* edit = new QLineEdit(Dialog());
    ui::SetControlId(edit, IDC_OPEN_USER_ID);
    layout->addWidget(edit);
    layout->addLayout(OkCancel(*this));
}

void COpenUserIDDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_OPEN_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
}

COpenNormalUserDlg::COpenNormalUserDlg(CServerContext& context, DeskServices& services,
                                       std::string userID, std::int16_t useMode,
                                       std::uint8_t cardType, CWnd* parent)
    : COpenNormalUserDlg(IDD_OPEN_NORMAL_USER, context, services, std::move(userID), useMode,
                         cardType, parent) {}

COpenNormalUserDlg::COpenNormalUserDlg(UINT templateId, CServerContext& context,
                                       DeskServices& services, std::string userID,
                                       std::int16_t useMode, std::uint8_t cardType, CWnd* parent)
    : CDialog(templateId, parent),
      context_(context),
      services_(services),
      userID_(std::move(userID)),
      useMode_(useMode),
      cardType_(cardType) {
    SetWindowText("普通用户开户");
    auto* layout = new QVBoxLayout(Dialog());
    auto* numberGroup = new QGroupBox("用户编号", Dialog());
    auto* numberRow = new QHBoxLayout(numberGroup);
    caption_ = new CColorStatic(numberGroup);
    ui::SetControlId(caption_, IDC_OPEN_CAPTION);
    numberRow->addWidget(caption_);
    layout->addWidget(numberGroup);

    auto* params = new QGroupBox("开户参数", Dialog());
    auto* paramsGrid = new QGridLayout(params);
    auto* payment = new QLineEdit(params);
    ui::SetControlId(payment, IDC_OPEN_ADV_PAYMENT);
    auto* useModes = new CComboBox(params);
    ui::SetControlId(useModes, IDC_OPEN_USE_MODE);
    paramsGrid->addWidget(new QLabel("预付款：", params), 0, 0);
    paramsGrid->addWidget(payment, 0, 1);
    paramsGrid->addWidget(new QLabel("使用方式：", params), 1, 0);
    paramsGrid->addWidget(useModes, 1, 1);
    layout->addWidget(params);

    timer_ = std::make_unique<TimerKindButtons>(*this);
    layout->addWidget(timer_->Frame());
    layout->addLayout(OkCancel(*this));

    OnCommandId(IDC_TIMER_FIXED, [this] { OnFixedTm(); });
}

BOOL COpenNormalUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* useModes = static_cast<CComboBox*>(GetDlgItem(IDC_OPEN_USE_MODE));
    useModes->AddString(context_.GetUseModeName(1));
    useModes->AddString(context_.GetUseModeName(2));
    useModes->SetCurSel(useMode_ - 1);
    caption_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(userID_);
    m_cyAdvPayment = context_.ServerSetting.NormalAdvPayment.Amount.int64;
    SelectDefaultTimer();
    m_nTimer = context_.ServerSetting.NormalTimer;
    timer_->Spin()->SetRange(0, 1440);
    UpdateData(FALSE);
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

void COpenNormalUserDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_OPEN_ADV_PAYMENT, m_cyAdvPayment);
    DDV_MaxChars(pDX, GetDlgItemText(IDC_OPEN_ADV_PAYMENT), 7);
    DDX_Text(pDX, IDC_TIMER_MINUTES, m_nTimer);
    DDV_MinMaxInt(pDX, m_nTimer, 0, 1440);
}

void COpenNormalUserDlg::SelectDefaultTimer() {
    timer_->Select(context_.ServerSetting.NormalTimerType);
}

void COpenNormalUserDlg::OnOK() {
    const DATE begin = timekeeping::NowDate();
    if (FindDeskUser(context_, userID_)) {
        AfxMessageBox("该用户已经存在！");
        EndDialog(IDCANCEL);
        return;
    }
    CTempCardRegisterDlg registration(context_, this);
    if (context_.MustReg && registration.DoModal() != IDOK) return;
    if (!UpdateData(TRUE)) return;
    // Zero is a prepayment too; less than nothing is not.
    if (m_cyAdvPayment < 0) {
        AfxMessageBox("金额不能小于零！");
        GetDlgItem(IDC_OPEN_ADV_PAYMENT)->setFocus();
        return;
    }
    const std::int16_t timerType = CheckedTimerType();
    const std::int16_t useMode = static_cast<std::int16_t>(
        static_cast<CComboBox*>(GetDlgItem(IDC_OPEN_USE_MODE))->GetCurSel() + 1);
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    users.AddNormalUser(userID_, context_.NormalUserTypeName, begin, m_nTimer, timerType,
                        CY{m_cyAdvPayment}, useMode, context_.ConnControl.get());
    auto user = FindDeskUser(context_, userID_);
    if (context_.MustReg) {
        WithUserEvents(services_, user, [&] {
            user.UpdateRegisterInfo(
                userID_, registration.m_strName, registration.m_strCertificateType,
                registration.m_strCertificateID, registration.m_strCompany,
                registration.m_strCountry, registration.m_strDetail, 2, context_.ConnControl.get());
        });
    }
    user.UpdateCardType(cardType_, context_.ConnControl.get());
    services_.AddUser(user);
    SpeakDeskAmount(context_, services_, CY{m_cyAdvPayment});
    EndDialog(IDOK);
}

void COpenNormalUserDlg::OnFixedTm() {
    CBeginFixedTmDlg package(context_, services_, 0, userID_, {}, this);
    if (package.DoModal() != IDOK) {
        SelectDefaultTimer();
        return;
    }
    const DATE now = timekeeping::NowDate();
    if (FindDeskUser(context_, userID_)) {
        AfxMessageBox("该用户已经存在！");
        EndDialog(IDCANCEL);
        return;
    }
    const std::int16_t useMode = static_cast<std::int16_t>(
        static_cast<CComboBox*>(GetDlgItem(IDC_OPEN_USE_MODE))->GetCurSel() + 1);
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    users.AddNormalUser(userID_, context_.NormalUserTypeName, now,
                        desk::MinutesBetween(now, package.m_EndTm), 6, package.m_cyCashPart,
                        useMode, context_.ConnControl.get());
    auto user = FindDeskUser(context_, userID_);
    user.UpdateCardType(cardType_, context_.ConnControl.get());
    AfterCardType(user);
    services_.AddUser(user);
    EndDialog(IDOK);
}
