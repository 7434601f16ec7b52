// Opening an ordinary account for a one-card holder who is no member: the account of the
// ordinary opening under the card number, with the holder's identity registered at once and
// the identity lines and photo shown beside it.
#pragma once

#include <memory>

#include "CardHolderView.h"
#include "OpenNormalUserDlgs.h"
#include "common_cards/GCardHolderRecord.h"

class CListCtrl;

enum OpenGCardUserDlgId : UINT {
    IDD_OPEN_GCARD_USER = 285,
    IDC_GCARD_NAME = 1142,
    IDC_GCARD_IDENTITY = 1160,
    IDC_GCARD_PHOTO = 1351,
};

class COpenGCardUserDlg : public COpenNormalUserDlg {
public:
    COpenGCardUserDlg(CServerContext& context, DeskServices& services, GCardHolderRecord card,
                      std::int16_t useMode, CWnd* parent = nullptr);
    ~COpenGCardUserDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR id) override;
    void AfterCardType(Ibus_UserCPtr& user) override;

private:
    GCardHolderRecord card_;
    CColorStatic* name_;
    CListCtrl* identity_;
    CListCtrl* photoList_;
    std::unique_ptr<CardPhoto> photo_;
};

// Registers the card holder's identity on the account (registration complete).
void RegisterCardHolder(CServerContext& context, DeskServices& services, Ibus_UserCPtr& user,
                        const GCardHolderRecord& card);
