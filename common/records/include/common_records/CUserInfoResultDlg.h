// The result of a user-details query: every user record the query returned in the upper list
// (1007), and the machine use of the check-out clicked in it in the lower list (1006). The
// records browser's template has the report button (1001); the local query program's has none.
//
// (1) The user list is filled once, when the dialog opens, from the recordset's current record
//     to its end; the dialog keeps its reference to the recordset until it is destroyed, so the
//     report writes the records the list shows.
// (2) Only a mouse click on the user list fills the machine use again, with the first selected
//     row's check-out; a move by keyboard leaves it as it is.
#pragma once

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CListCtrl;
class IRecordsHolder;

enum UserInfoResultId : UINT {
    IDD_USER_INFO_RESULT = 135,
    IDC_USER_INFO_REPORT = 1001,
    IDC_USER_INFO_USES = 1006,
    IDC_USER_INFO_USERS = 1007,
    IDC_USER_INFO_USES_CAPTION = 1008,
    IDC_USER_INFO_USERS_CAPTION = 1009,
};

class CUserInfoResultDlg : public CDialog {
public:
    CUserInfoResultDlg(_RecordsetPtr records, const IRecordsHolder& holder, bool reportButton,
                       CWnd* parent = nullptr);
    ~CUserInfoResultDlg() override;

    CListCtrl& GetUserList() const;
    CListCtrl& GetUseList() const;

    void FillUserList();
    void FillUseHistoryList(LONG checkOutID);
    void OnClickUserList();
    // (1) through the report writer's user-details page, in a file the operator chooses.
    void OnReport();

protected:
    BOOL OnInitDialog() override;

private:
    _RecordsetPtr m_pRecordset;
    const IRecordsHolder& holder_;
};
