#include "COpenGCardUserDlg.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

void RegisterCardHolder(CServerContext& context, DeskServices& services, Ibus_UserCPtr& user,
                        const GCardHolderRecord& card) {
    WithUserEvents(services, user, [&] {
        user.UpdateRegisterInfo(card.CardNumber, card.Name, card.CertificateType,
                                card.CertificateID, card.Company, card.Country, card.Detail, 2,
                                context.ConnControl.get());
    });
}

COpenGCardUserDlg::COpenGCardUserDlg(CServerContext& context, DeskServices& services,
                                     GCardHolderRecord card, std::int16_t useMode, CWnd* parent)
    : COpenNormalUserDlg(IDD_OPEN_GCARD_USER, context, services, card.CardNumber, useMode,
                         card.CardType, parent),
      card_(std::move(card)) {
    SetWindowText("一卡通用户开户");
    auto* numberGroup = static_cast<QGroupBox*>(caption_->parentWidget());
    numberGroup->setTitle("用户");
    name_ = new CColorStatic(numberGroup);
    ui::SetControlId(name_, IDC_GCARD_NAME);
    numberGroup->layout()->addWidget(name_);

    auto* row = new QHBoxLayout;
    identity_ = new CListCtrl(Dialog());
    ui::SetControlId(identity_, IDC_GCARD_IDENTITY);
    photoList_ = new CListCtrl(Dialog());
    ui::SetControlId(photoList_, IDC_GCARD_PHOTO);
    photoList_->setMinimumSize(150, 190);
    identity_->setMinimumSize(240, 360);
    row->addWidget(identity_);
    row->addWidget(photoList_, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(Dialog()->layout())->insertLayout(1, row);
}

COpenGCardUserDlg::~COpenGCardUserDlg() = default;

BOOL COpenGCardUserDlg::OnInitDialog() {
    COpenNormalUserDlg::OnInitDialog();
    name_->SetFontSize(20).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(card_.Name);
    identity_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    photoList_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    photoList_->SetBkColor(RGB(192, 192, 192));
    photo_ = std::make_unique<CardPhoto>(photoList_, context_.ProgramFolder, card_.CardNumber);
    if (!photo_->Show()) SetTimer(1, 1000);
    identity_->InsertColumn(0, "身份信息", LVCFMT_LEFT, 210);
    std::vector<std::string> lines = cards::HolderCardLines(card_);
    for (auto part : {cards::HolderPubLines(card_), cards::HolderPersonLines(card_),
                      cards::HolderGuardianLines(card_)})
        lines.insert(lines.end(), part.begin(), part.end());
    for (const auto& line : lines) identity_->InsertItem(identity_->GetItemCount(), line);
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

void COpenGCardUserDlg::OnTimer(UINT_PTR id) {
    if (id == 1 && photo_ && photo_->Poll()) KillTimer(1);
}

void COpenGCardUserDlg::OnOK() {
    const DATE begin = timekeeping::NowDate();
    if (userID_.size() < 3 || userID_.size() > 9) {
        AfxMessageBox("用户编号无效！");
        EndDialog(IDCANCEL);
        return;
    }
    if (FindDeskUser(context_, userID_)) {
        AfxMessageBox("该用户已经存在！");
        EndDialog(IDCANCEL);
        return;
    }
    if (!UpdateData(TRUE)) return;
    if (m_cyAdvPayment < 0) {
        AfxMessageBox("金额不能小于零！");
        GetDlgItem(IDC_OPEN_ADV_PAYMENT)->setFocus();
        return;
    }
    const std::int16_t useMode = static_cast<std::int16_t>(
        static_cast<CComboBox*>(GetDlgItem(IDC_OPEN_USE_MODE))->GetCurSel() + 1);
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    users.AddNormalUser(userID_, context_.NormalUserTypeName, begin, m_nTimer, CheckedTimerType(),
                        CY{m_cyAdvPayment}, useMode, context_.ConnControl.get());
    auto user = FindDeskUser(context_, userID_);
    user.UpdateCardType(cardType_, context_.ConnControl.get());
    RegisterCardHolder(context_, services_, user, card_);
    services_.AddUser(user);
    SpeakDeskAmount(context_, services_, CY{m_cyAdvPayment});
    EndDialog(IDOK);
}

void COpenGCardUserDlg::AfterCardType(Ibus_UserCPtr& user) {
    RegisterCardHolder(context_, services_, user, card_);
}
