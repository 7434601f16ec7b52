// Everything the desk knows about one logged-on user, in six views chosen from a tree: the
// properties, the amounts, the use records (showing them first closes the running record at
// the current time), the goods, the registration and the photo.
#pragma once

#include <string>

#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;
class CTreeCtrl;
class DeskServices;

enum UserDetailDlgId : UINT {
    IDD_USER_DETAIL = 237,
    IDC_DETAIL_TITLE = 1092,
    IDC_DETAIL_LIST = 1125,
    IDC_DETAIL_TREE = 1210,
};

class CUserDetailDlg : public CDialog {
public:
    CUserDetailDlg(CServerContext& context, DeskServices& services, std::string userID,
                   CWnd* parent = nullptr);

    // Shows the view of that index, as a selection in the tree does.
    void ShowView(int index);

protected:
    BOOL OnInitDialog() override;

private:
    void ClearList();
    void OnSelchangedTree();

    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    CTreeCtrl* tree_;
    CListCtrl* list_;
    CColorStatic* title_;
};
