// The small dialogs of the server: About, the recipients of a short message, a program to run
// and a file to send on the client PCs.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

class CServerContext;
class CListCtrl;

// The program's version and title, as the registry and the About box show them.
inline constexpr const char* kServerVersion = "4.3.0.3";
inline constexpr const char* kServerTitle = "Nestiva4 服务版";

enum SmallDialogId : UINT {
    IDD_ABOUTBOX = 100,
    IDD_SELECT_MSG_USER = 224,
    IDD_SEND_FILE = 260,
    IDD_RUN_TASK = 261,
    IDC_MSG_USER_LIST = 1125,
    IDC_TARGET_FILE = 1252,
    IDC_TASK_PATH = 1253,
    IDC_SOURCE_FILE = 1253,
};

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};

class CSelectMsgUserDlg : public CDialog {
public:
    CSelectMsgUserDlg(CServerContext& context, CWnd* parent = nullptr);
    // The user numbers of the rows selected at OK, in list order.
    std::vector<std::string> m_UserList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CServerContext& context_;
    CListCtrl* list_;
};

class CRunTaskDlg : public CDialog {
public:
    explicit CRunTaskDlg(CWnd* parent = nullptr);
    std::string m_strPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CSendFileDlg : public CDialog {
public:
    explicit CSendFileDlg(CWnd* parent = nullptr);
    std::string m_strSource;
    std::string m_strTarget;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
