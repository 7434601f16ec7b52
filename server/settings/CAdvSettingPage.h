// The advanced settings page "高级设置" (tab 4 of the settings sheet): the limits of a
// fixed-period consumption, the member points rule and levels, the stored-value bonus rules,
// the machine types open to time-package members and the desk's switches and reminders.
//
// (1) Levels and bonus rules are edited in the frame's live objects at once; the file gets
//     them only when the page is stored. Cancel does not undo them.
// (2) A level edit is taken only when the whole page passes its checks; it changes the first
//     level whose name stands in "等级名称：".
// (3) Apply stores everything OK stores except the member-management password.
// (4) MustReg is stored only while the one-card mode is off.
#pragma once

#include <cstdint>
#include <string>

#include "SettingsFrame.h"
#include "common_members/CMemberDotRule.h"
#include "ui/dialog.h"
#include "ui/property_sheet.h"

class CServerContext;
class CComboBox;
class CDateTimeCtrl;
class CListCtrl;

enum AdvSettingPageId : UINT {
    IDD_ADV_SETTING = 274,
    IDD_ADD_MEMBER_LEVEL = 275,
    IDC_LEAST_PAYMENT = 1286,
    IDC_GREATEST_PAYMENT = 1287,
    IDC_GREATEST_PERIOD = 1076,
    IDC_START_FROM = 1291,
    IDC_START_TO = 1292,
    IDC_END_FROM = 1289,
    IDC_END_TO = 1290,
    IDC_AMOUNT_PER_DOT = 1299,
    IDC_MODE_TOPUP = 1296,
    IDC_MODE_CONSUMPTION = 1297,
    IDC_RECOMPUTE = 1295,
    IDC_LEVEL_LIST = 1300,
    IDC_ADD_LEVEL = 1308,
    IDC_REMOVE_LEVEL = 1307,
    IDC_LEVEL_NAME = 1305,
    IDC_FIRST_DOT = 1301,
    IDC_LAST_DOT = 1302,
    IDC_DISCOUNT = 1303,
    IDC_FREE_DOT = 1306,
    IDC_LEVEL_MEMBER_TYPE = 1139,
    IDC_AUTO_PAY = 1250,
    IDC_CHANGE_FACT_PAY = 1317,
    IDC_DISABLE_CHANGE_TIME = 1318,
    IDC_CHECK_MEMBER_KEY = 1334,
    IDC_MUST_REG = 1341,
    IDC_ALLOW_RSV_TO_CASH = 1346,
    IDC_HAND_OVER_PSWD = 1329,
    IDC_VIEW_DUTY_PSWD = 1330,
    IDC_MEMBER_MGR_PSWD = 1333,
    IDC_REFRESH_TM = 1340,
    IDC_MEMBER_LEST_MONEY = 1339,
    IDC_LEST_TIME = 1343,
    IDC_REMAIND_ADD_RSV = 1347,
    IDC_AUTO_CLOSE_TM = 1353,
    IDC_LARGRESS_LIST = 1342,
    IDC_ADD_LARGRESS = 1310,
    IDC_REMOVE_LARGRESS = 1309,
    IDC_LIMITTM_MACHINES = 1345,
    // The level dialog's own controls.
    IDC_NEW_LEVEL_NAME = 1001,
    IDC_NEW_FIRST_DOT = 1002,
    IDC_NEW_LAST_DOT = 1003,
    IDC_NEW_DISCOUNT = 1004,
    IDC_NEW_FREE_DOT = 1005,
    IDC_NEW_MEMBER_TYPE = 1006,
};

// The user types stored in corvala.cfg, in file order.
std::vector<std::string> StoredUserTypes(const std::string& cfgPath);

class CAddMemberLevelDlg : public CDialog {
public:
    CAddMemberLevelDlg(std::string cfgPath, CWnd* parent = nullptr);
    MemberDotRate m_Rate;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::string cfgPath_;
    std::string m_Name, m_MemberType;
    int m_First = 0, m_Last = 0, m_Discount = 0, m_Free = 0;
};

class CAdvSettingPage : public CPropertyPage {
public:
    CAdvSettingPage(CServerContext& context, SettingsFrame frame);

    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void Store(bool apply);
    void ShowLevel(const MemberDotRate& rate);
    void OnLevelEdit(int id);
    void OnLevelMemberType();
    void OnAddLevel();
    void OnRemoveLevel();
    void OnAddLargress();
    void OnRemoveLargress();
    void SetMode(bool atTopUp);

    CServerContext& context_;
    SettingsFrame frame_;

    std::int64_t m_LeastPayment = 0, m_GreatestPayment = 0, m_AmountPerDot = 0;
    std::int64_t m_MemberLestMoney = 0, m_RemaindAddRsv = 0;
    int m_GreatestPeriod = 0, m_Recompute = 0;
    int m_FirstDot = 0, m_LastDot = 0, m_Discount = 0, m_FreeDot = 0;
    int m_AutoPay = 0, m_ChangeFactPay = 0, m_DisableChangeTime = 0, m_CheckMemberKey = 0;
    int m_MustReg = 0, m_AllowRsvToCash = 0, m_RefreshTm = 0, m_LestTime = 0, m_AutoCloseTm = 0;
    std::string m_HandOverPswd, m_ViewDutyPswd, m_MemberMgrPswd;

    CDateTimeCtrl* times_[4];
    CListCtrl* levels_;
    CListCtrl* largress_;
    CListCtrl* machines_;
    CComboBox* memberTypes_;
};
