/*
 * Fills the new-member form with the choices from the settings file and checks the typed data
 * before OK is let through. The base class does both for its two dialogs, which differ in the
 * template and in whether a card's record is passed on. Accept() only decides; it creates no
 * member.
 */
#include "NewMemberDlgs.h"

#include <string>
#include <vector>

#include "CServerContext.h"
#include "HarroletPtr.h"
#include "SettingsRecords.h"
#include "common_settings/CorvalaConfig.h"
#include "ui/modal_driver.h"

namespace {

// The desk's record holds longer texts than the cashier's.
constexpr NewMemberLimits kDeskLimits{20, 30, 30, 30, true, false};

}  // namespace

CNewMemberBaseDlg::CNewMemberBaseDlg(UINT templateId, CServerContext& context,
                                     const GCardHolderRecord* card, CWnd* parent)
    : CNewMemberFormDlg(templateId, kDeskLimits, card, parent), context_(context) {}

BOOL CNewMemberBaseDlg::OnInitDialog() {
    CNewMemberFormDlg::OnInitDialog();
    const CorvalaConfig file(context_.GetCfgPath());
    typeCount_ = file.ReadInt("UserType", "Count", 0);
    std::vector<std::string> types;
    for (int i = 0; i < typeCount_; ++i) {
        const auto item =
            file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str());
        // An item that cannot be read is skipped, but typeCount_ keeps the count written in the
        // file, so the list may hold fewer names than typeCount_ says.
        if (item) types.push_back(item->Name);
    }
    FillMemberTypes(types, context_.NormalUserTypeName, context_.LimitTmUserTypeName);
    FillPubTitle(context_.ServerSetting.PubTitle);
    return FALSE;
}

bool CNewMemberBaseDlg::Accept() {
    if (memberID_.size() < 3) {
        Refuse("会员编号无效，请重新输入会员编号！", IDC_NEWM_ID);
        return false;
    }
    // A deposit below zero would open the account with a debt and book negative cash.
    if (deposit_ < 0) {
        Refuse("金额不能小于零！", IDC_NEWM_DEPOSIT);
        return false;
    }
    // The database is asked last, once the number and the deposit have passed the checks that need
    // no query. One row found is enough to refuse the number.
    auto existing =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(memberID_, "", "", "", "", "", "", "", context_.ConnMember.get());
    if (existing && !existing.GetEOF()) {
        Refuse(memberID_ + "会员已经存在，请重新填写会员编号！", IDC_NEWM_ID);
        return false;
    }
    return true;
}

CNewMemberAccountDlg::CNewMemberAccountDlg(CServerContext& context, CWnd* parent)
    : CNewMemberBaseDlg(IDD_NEW_MEMBER_ACCOUNT, context, nullptr, parent) {}

BOOL CNewMemberAccountDlg::OnInitDialog() {
    // Has to come first: it reads typeCount_, which is still 0 before that.
    CNewMemberBaseDlg::OnInitDialog();
    // With no member type in the settings there is nothing to open but a time package.
    if (typeCount_ <= 1) GetDlgItem(IDOK)->setEnabled(false);
    return FALSE;
}

CNewMemberDlg::CNewMemberDlg(CServerContext& context, const GCardHolderRecord& card, CWnd* parent)
    : CNewMemberBaseDlg(IDD_NEW_MEMBER, context, &card, parent) {}
