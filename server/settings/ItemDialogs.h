// The small dialogs of the settings pages: one list item (user type, machine type, text item,
// stored-value bonus), the real-time backup parameters and the owner password.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class CServerContext;

enum ItemDialogId : UINT {
    IDD_ADD_USER_TYPE = 171,
    IDD_ADD_MACHINE_TYPE = 177,
    IDD_ADD_ITEM = 178,
    IDD_RSV_LARGRESS = 288,
    IDD_BACK_INFO = 263,
    IDD_CHANGE_BOSS_PSWD = 168,
    IDC_ITEM_NAME = 1001,
    IDC_ITEM_CODE = 1002,
    IDC_ITEM_PROMPT = 1003,
    IDC_ITEM_TEXT = 1004,
    IDC_RSV_AMOUNT = 1005,
    IDC_RSV_LARGRESS = 1006,
    IDC_BACKUP_PERIOD = 1007,
    IDC_SPIN_BACKUP_PERIOD = 1008,
    IDC_BACKUP_FOLDER = 1009,
    IDC_BOSS_PROMPT = 1010,
    IDC_BOSS_PSWD = 1011,
};

class CAddUserTypeDlg : public CDialog {
public:
    explicit CAddUserTypeDlg(CWnd* parent = nullptr);
    std::string m_Name;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAddMachineTypeDlg : public CDialog {
public:
    explicit CAddMachineTypeDlg(CWnd* parent = nullptr);
    std::string m_Name;
    int m_Code = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAddItemDlg : public CDialog {
public:
    CAddItemDlg(std::string prompt, int maxLength, CWnd* parent = nullptr);
    std::string m_Text;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string prompt_;
    int maxLength_;
};

// Amounts in 1/10,000 yuan.
class CRsvLargressDlg : public CDialog {
public:
    explicit CRsvLargressDlg(CWnd* parent = nullptr);
    std::int64_t m_Amount = 0;
    std::int64_t m_Largress = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// Switches the real-time backup on with its period and folder, written at OK; the caller
// starts the frame's backup timer then.
class CBackInfoDlg : public CDialog {
public:
    explicit CBackInfoDlg(CServerContext& context, CWnd* parent = nullptr);
    int m_Period = 5;
    std::string m_Folder;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CServerContext& context_;
};

// Three steps, each ended by OK: the old owner password, the new one, the new one again.
// Only the last step changes and writes the password.
class CChangeBossPswdDlg : public CDialog {
public:
    explicit CChangeBossPswdDlg(CServerContext& context, CWnd* parent = nullptr);
    int Step() const { return step_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void Refuse(const std::string& text);
    void NextStep(const char* prompt);

    CServerContext& context_;
    int step_ = 1;
    std::string newPswd_;
    std::string m_Entry;
};
