// The dialogs around the outside card-reader program: waiting for the card that becomes a
// member, and the card password change (the passwords, then waiting for the card). The reader
// reads MifareOPFlag: 2 while a card is awaited for a new member, 6 for a password change, 1
// when idle; leaving a wait by cancel or a close request makes it idle again.
#pragma once

#include <array>
#include <string>

#include "ui/dialog.h"

enum CardReaderDlgId : UINT {
    IDD_WAIT_CARD = 281,
    IDD_GCARD_PSWD = 283,
    IDD_WAIT_CARD_PSWD = 286,
    IDC_WAIT_CARD_TEXT = 1001,
    IDC_GCARD_OLD_PSWD = 1335,
    IDC_GCARD_NEW_PSWD = 1336,
    IDC_GCARD_NEW_PSWD2 = 1337,
};

class CWaitCardDlg : public CDialog {
public:
    explicit CWaitCardDlg(CWnd* parent = nullptr);

protected:
    void OnCancel() override;
};

class CGCardPswdDlg : public CDialog {
public:
    explicit CGCardPswdDlg(CWnd* parent = nullptr);

    std::string m_strOldPswd, m_strNewPswd, m_strNewPswd2;
    // Filled on OK: the old and the new password, 11 bytes each, NUL-terminated GBK.
    std::array<char, 22> m_Record{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CWaitCardPswdDlg : public CDialog {
public:
    explicit CWaitCardPswdDlg(CWnd* parent = nullptr);

protected:
    void OnCancel() override;
};
