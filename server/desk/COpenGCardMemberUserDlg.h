// Opening a member's account from a swiped one-card: the member opening with the card holder's
// identity and photo beside the money, and the identity registered on the account.
#pragma once

#include <memory>

#include "COpenMemberUserDlg.h"
#include "CardHolderView.h"
#include "common_cards/GCardHolderRecord.h"

enum OpenGCardMemberUserDlgId : UINT {
    IDD_OPEN_GCARD_MEMBER_USER = 284,
    IDC_GCARD_MEMBER_NAME = 1142,
    IDC_GCARD_MEMBER_PHOTO = 1351,
};

class COpenGCardMemberUserDlg : public COpenMemberUserDlg {
public:
    // The member's row for the card number, and the holder's record the reader sent.
    COpenGCardMemberUserDlg(CServerContext& context, DeskServices& services, _RecordsetPtr member,
                            GCardHolderRecord card, CWnd* parent = nullptr);
    ~COpenGCardMemberUserDlg() override;

protected:
    BOOL OnInitDialog() override;
    void FillInfo() override;
    void AfterOpening(Ibus_UserCPtr& user, bool package) override;
    void OnTimer(UINT_PTR id) override;

private:
    GCardHolderRecord card_;
    CColorStatic* name_;
    CListCtrl* photoList_;
    std::unique_ptr<CardPhoto> photo_;
};
