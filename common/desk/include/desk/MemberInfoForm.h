// A member's record shown read-only, at the server's desk and at the remote cashier: "<number>会员
// 资料" over a list of items and their contents, one row each, as the program reads them. It
// writes nothing; Escape, the close box and the button close it. No rows show an empty list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;

enum MemberInfoDlgId : UINT {
    IDD_MEMBER_INFO = 253,
    IDC_MINFO_TITLE = 1092,
    IDC_MINFO_LIST = 1125,
};

using MemberInfoRows = std::vector<std::pair<std::string, std::string>>;

class CMemberInfoFormDlg : public CDialog {
public:
    CMemberInfoFormDlg(std::string memberID, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    // Read when the dialog opens.
    virtual MemberInfoRows Rows() = 0;

    std::string memberID_;

private:
    CColorStatic* title_;
    CListCtrl* list_;
};
