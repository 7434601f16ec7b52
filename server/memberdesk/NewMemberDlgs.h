// The data of a new member at the desk: typed in (CNewMemberAccountDlg, every field) or taken from
// a one-card holder's record (CNewMemberDlg), on common/desk's new-member form. Neither writes
// anything: on IDOK m_Record holds the new member (the deposit as typed, the opening time now)
// and m_ValidDate the validity date for a time-package member; the caller creates the member and
// books the deposit.
//
//     CNewMemberAccountDlg dialog(context, this);
//     if (dialog.DoModal() == IDOK) Create(dialog.m_Record, dialog.m_ValidDate);
//
// Both refuse a member number of fewer than 3 digits (the label asks for 3 to 9, and the
// member-number dialog would never find a shorter one), a deposit below zero, a number that is a
// member already, and no opening pub. From a card an unknown certificate code is kept rather than
// turned into "00".
#pragma once

#include "com/types.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_members/MemberRecord.h"
#include "desk/NewMemberForm.h"

class CServerContext;

// What both dialogs share: the member types of the settings file, the checks of OK.
class CNewMemberBaseDlg : public CNewMemberFormDlg {
protected:
    CNewMemberBaseDlg(UINT templateId, CServerContext& context, const GCardHolderRecord* card,
                      CWnd* parent);

    BOOL OnInitDialog() override;
    bool Accept() override;

    CServerContext& context_;
    // The count of [UserType].
    int typeCount_ = 0;
};

class CNewMemberAccountDlg : public CNewMemberBaseDlg {
public:
    explicit CNewMemberAccountDlg(CServerContext& context, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
};

class CNewMemberDlg : public CNewMemberBaseDlg {
public:
    // The card's record is copied.
    CNewMemberDlg(CServerContext& context, const GCardHolderRecord& card, CWnd* parent = nullptr);
};
