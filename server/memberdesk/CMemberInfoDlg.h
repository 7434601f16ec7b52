// A member's record as the desk shows it, read-only: the number, type, opening, pub, money,
// identity, remark and points, one row each. It writes nothing; Escape, the close box and the
// button close it. A number that names no single member shows an empty list.
//
//     CMemberInfoDlg dialog(context, memberID, this);
//     dialog.DoModal();
#pragma once

#include <string>

#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;

enum MemberInfoDlgId : UINT {
    IDD_MEMBER_INFO = 253,
    IDC_MINFO_TITLE = 1092,
    IDC_MINFO_LIST = 1125,
};

class CMemberInfoDlg : public CDialog {
public:
    CMemberInfoDlg(CServerContext& context, std::string memberID, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    CServerContext& context_;
    std::string memberID_;
    CColorStatic* title_;
    CListCtrl* list_;
};
