// The server parameters page "服务版参数" (tab 0 of the settings sheet): the cafe's name and
// passwords, the desk's opening defaults, the members' self-service options, the LAN bound and
// the seven list sections of corvala.cfg.
//
// (1) The list additions are checked against the items stored in the file, not the rows.
// (2) The real-time backup switch and the owner password act and write at once; the rest is
//     stored by OK or Apply only.
// (3) Apply stores neither the attendant password nor LANCode, and takes the stored-value
//     members' self log-on from its box even while the one-card object forbids it.
// (4) Three values the operator never sees (the text after the timer minutes, the multi-cashier
//     switch and AutoAlert) sit in hidden controls and are carried back unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "SettingsFrame.h"
#include "ui/property_sheet.h"

class CServerContext;
class CListCtrl;
class QListWidget;

enum ServerSettingPageId : UINT {
    IDD_SERVER_SETTING = 148,
    IDC_PUB_TITLE = 1060,
    IDC_RESERVED_TEXT = 1061,
    IDC_ATTENDANT_PSWD = 1243,
    IDC_ADMIN_PSWD = 1062,
    IDC_NORMAL_ADV = 1063,
    IDC_MEMBER_ADV = 1090,
    IDC_NORMAL_TIMER_TYPE = 1067,
    IDC_MEMBER_TIMER_TYPE = 1074,
    IDC_NORMAL_TIMER = 1068,
    IDC_SPIN_NORMAL_TIMER = 1069,
    IDC_MEMBER_TIMER = 1091,
    IDC_RSV_SELF_LOGON = 1070,
    IDC_RSV_SELF_CHECKOUT = 1071,
    IDC_MEMBER_AUTO_CHECKOUT = 1250,
    IDC_LIMITTM_SELF_LOGON = 1072,
    IDC_LIMITTM_SELF_CHECKOUT = 1073,
    IDC_ALLOW_CHANGE_USEMODE = 1075,
    IDC_MAX_CHANGES = 1076,
    IDC_SPIN_MAX_CHANGES = 1092,
    IDC_MEMBER_USEMODE = 1077,
    IDC_LAN_CODE = 1284,
    IDC_BACKUP_ON = 1261,
    IDC_MULTI_CASHIER = 1254,
    IDC_AUTO_ALERT = 1268,
    IDC_CHANGE_BOSS_PSWD = 1050,
    IDC_USER_TYPE_LIST = 1095,
    IDC_MACHINE_TYPE_LIST = 1096,
    IDC_DUTY_LIST = 1019,
    IDC_PRINCIPAL_LIST = 1020,
    IDC_OTHER_CHARGE_LIST = 1024,
    IDC_MSG_LIST = 1027,
    IDC_BAD_DEBTS_LIST = 1028,
    IDC_ADD_USER_TYPE = 1078,
    IDC_REMOVE_USER_TYPE = 1079,
    IDC_ADD_MACHINE_TYPE = 1080,
    IDC_REMOVE_MACHINE_TYPE = 1081,
    IDC_ADD_DUTY = 1082,
    IDC_REMOVE_DUTY = 1083,
    IDC_ADD_PRINCIPAL = 1084,
    IDC_REMOVE_PRINCIPAL = 1085,
    IDC_ADD_OTHER_CHARGE = 1086,
    IDC_REMOVE_OTHER_CHARGE = 1087,
    IDC_ADD_MSG = 1088,
    IDC_REMOVE_MSG = 1089,
    IDC_ADD_BAD_DEBTS = 1031,
    IDC_REMOVE_BAD_DEBTS = 1032,
};

class CServerSettingPage : public CPropertyPage {
public:
    CServerSettingPage(CServerContext& context, SettingsFrame frame);

    // The sheet's Apply (3); FALSE when the page's values do not pass.
    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // One of the five plain text lists.
    struct TextList {
        const char* section;
        int listId, addId, removeId;
        const char* prompt;
        int addLimit;
        std::size_t readLimit;
        QListWidget* list;
    };

    void Store(bool apply);
    void WriteLists();
    void LoadLists();
    void EnableTimers();
    void OnAddUserType();
    void OnRemoveType(CListCtrl* list, const char* builtIn);
    void OnAddMachineType();
    void OnAddText(TextList& list);
    void OnRemoveText(TextList& list);
    void OnBackupClicked();
    void OnChangeBossPswd();

    CServerContext& context_;
    SettingsFrame frame_;

    std::string m_PubTitle, m_ReservedText, m_AttendantPswd, m_AdminPswd, m_LANCode;
    std::int64_t m_NormalAdv = 0, m_MemberAdv = 0;
    int m_NormalTimerType = 0, m_MemberTimerType = 0, m_NormalTimer = 0, m_MemberTimer = 0;
    int m_RsvSelfLogon = 0, m_RsvSelfCheckOut = 0, m_MemberAutoCheckOut = 0;
    int m_LimitTmSelfLogon = 0, m_LimitTmSelfCheckOut = 0, m_AllowChangeUseMode = 0;
    int m_MaxChanges = 0, m_MemberUseMode = 0, m_BackupOn = 0, m_MultiCashier = 0;
    int m_AutoAlert = 0;

    CListCtrl* userTypes_;
    CListCtrl* machineTypes_;
    TextList texts_[5];
};
