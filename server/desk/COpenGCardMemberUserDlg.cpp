#include "COpenGCardMemberUserDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "COpenGCardUserDlg.h"
#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "StringTable.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"

COpenGCardMemberUserDlg::COpenGCardMemberUserDlg(CServerContext& context, DeskServices& services,
                                                 _RecordsetPtr member, GCardHolderRecord card,
                                                 CWnd* parent)
    : COpenMemberUserDlg(IDD_OPEN_GCARD_MEMBER_USER, context, services, member,
                         TextOf(FieldOf(member, "MemberType")), card.CardType, parent),
      card_(std::move(card)) {
    SetWindowText("一卡通会员用户开户");
    name_ = new CColorStatic(Dialog());
    ui::SetControlId(name_, IDC_GCARD_MEMBER_NAME);
    layout_->insertWidget(1, name_);
    photoList_ = new CListCtrl(Dialog());
    ui::SetControlId(photoList_, IDC_GCARD_MEMBER_PHOTO);
    photoList_->setMinimumSize(150, 190);
    // The identity and the photo side by side.
    layout_->removeWidget(info_);
    auto* row = new QHBoxLayout;
    row->addWidget(info_);
    row->addWidget(photoList_, 0, Qt::AlignTop);
    info_->setMinimumSize(250, 360);
    layout_->insertLayout(2, row);
    // Present but hidden: the photo shows on its list.
    GetDlgItem(IDC_MEMBER_PHOTO)->hide();
}

COpenGCardMemberUserDlg::~COpenGCardMemberUserDlg() = default;

BOOL COpenGCardMemberUserDlg::OnInitDialog() {
    name_->SetFontSize(20).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(card_.Name);
    photoList_->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    photoList_->SetBkColor(RGB(192, 192, 192));
    photo_ = std::make_unique<CardPhoto>(photoList_, context_.ProgramFolder, card_.CardNumber);
    if (!photo_->Show()) SetTimer(1, 1000);
    return COpenMemberUserDlg::OnInitDialog();
}

void COpenGCardMemberUserDlg::FillInfo() {
    info_->InsertColumn(0, "身份信息", LVCFMT_LEFT, 224);
    info_->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    std::vector<std::string> lines = cards::HolderCardLines(card_);
    lines.push_back("会员类型：" + memberType_);
    for (auto part : {cards::HolderPubLines(card_), cards::HolderPersonLines(card_)})
        lines.insert(lines.end(), part.begin(), part.end());
    lines.push_back("剩余金额： " + desk::AmountText(context_.CurrencyUtil, m_cyRemainMoney));
    const auto guardian = cards::HolderGuardianLines(card_);
    lines.insert(lines.end(), guardian.begin(), guardian.end());
    lines.push_back("");
    if (memberType_ == LoadResourceString(IDS_LIMITTM_USER)) {
        const DATE valid = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                               .GetValidRange(card_.CardNumber, context_.ConnMember.get());
        lines.push_back("有效日期： " + text::FormatDate(valid, "%Y年%m月%d日"));
    } else {
        lines.push_back("积点： " + std::to_string(points_));
    }
    for (const auto& line : lines) info_->InsertItem(info_->GetItemCount(), line);
}

void COpenGCardMemberUserDlg::AfterOpening(Ibus_UserCPtr& user, bool) {
    user.UpdateCardType(cardType_, context_.ConnControl.get());
    RegisterCardHolder(context_, services_, user, card_);
}

void COpenGCardMemberUserDlg::OnTimer(UINT_PTR id) {
    if (id == 1 && photo_ && photo_->Poll()) KillTimer(1);
}
