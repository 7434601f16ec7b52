// The desk's short messages: the new ones from NewMsg.dat and the read ones from
// HistoryMsg.dat on two tabs, reply and forward, recipients, and sending to the PCs of
// logged-on users.
//
// (1) However the dialog ends, the new messages move to the history: NewMsg.dat is deleted
//     only after every record was appended to HistoryMsg.dat and the history was flushed and
//     closed; when that fails it stays, and the dialog closes all the same.
// (2) The context points at the dialog exactly while it is open, so the report receiver can
//     show a message that arrives meanwhile (WM_NEWSHORTMSG).
#pragma once

#include <string>
#include <vector>

#include "ShortMsgRecord.h"
#include "ui/dialog.h"
#include "ui/image_list.h"

class CComboBox;
class CListCtrl;
class CServerContext;
class CStatusBar;
class CTabCtrl;
class ClientManagerService;

inline constexpr UINT WM_NEWSHORTMSG = WM_USER + 4100;

enum ShortMsgDlgId : UINT {
    IDD_SHORT_MSG = 223,
    IDC_MSG_LIST = 1125,
    IDC_MSG_TEXT = 1175,
    IDC_MSG_TO = 1176,
    IDC_MSG_TABS = 1177,
    IDC_MSG_DELETE = 1178,
    IDC_MSG_CLEAR = 1179,
    IDC_MSG_CHOOSE = 1180,
    IDC_MSG_SEND = 1181,
    IDC_MSG_REPLY = 1182,
    IDC_MSG_FORWARD = 1183,
};

class CShortMsgDlg : public CDialog {
public:
    CShortMsgDlg(CServerContext& context, ClientManagerService* clientManager,
                 CWnd* parent = nullptr, CStatusBar* statusBar = nullptr);
    ~CShortMsgDlg() override;

    std::vector<std::string> m_RecipientList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::string NewPath() const;
    std::string HistoryPath() const;
    void ShowTab(int tab);
    void AddRow(const ShortMsgRecord& record);
    void OnReply();
    void OnForward();
    void OnChoose();
    void OnSend();
    void OnDelete();
    void OnClear();
    void OnClose();

    CServerContext& context_;
    ClientManagerService* clientManager_;
    CStatusBar* statusBar_;
    CImageList images_;
    CComboBox* to_;
    CComboBox* text_;
    CListCtrl* list_;
    CTabCtrl* tabs_;
    std::vector<ShortMsgRecord> rows_;  // the records of the rows, in list order
};
