// The dialogs the agent shows to customers: consumption information, the member's password,
// the use mode, the identity registration, short messages, the time-up and balance-low
// notices and the use state.
//
// (1) Every server request that fails says so in a box and changes nothing on this PC.
// (2) Texts cut to a slot or a byte limit end at a whole GBK character.
// (3) The reminders put themselves on top every second until OK is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common_net/RequestBodies.h"
#include "ui/dialog.h"

class CSysUtility;
class CComboBox;
class CListCtrl;
class QLabel;

// Control ids of the dialogs.
inline constexpr int IDD_TIMEUP = 202;
inline constexpr int IDD_CLIENTREGISTER = 205;
inline constexpr int IDD_USESTATE = 207;
inline constexpr int IDD_CLIENTMSG = 209;
inline constexpr int IDD_CHANGEUSEMODE = 210;
inline constexpr int IDD_CONSUMEINFO = 216;
inline constexpr int IDD_CHANGEPSWD = 217;
inline constexpr int IDD_BALANCELOW = 219;
inline constexpr int IDC_REGISTER_NAME = 1101;
inline constexpr int IDC_REGISTER_CERT_TYPE = 1102;
inline constexpr int IDC_REGISTER_CERT_ID = 1103;
inline constexpr int IDC_REGISTER_COUNTRY = 1104;
inline constexpr int IDC_REGISTER_COMPANY = 1105;
inline constexpr int IDC_REGISTER_DETAIL = 1106;
inline constexpr int IDC_MSG_LIST = 1029;
inline constexpr int IDC_MSG_TEXT = 1137;
inline constexpr int IDC_MSG_SEND = 1115;
inline constexpr int IDC_PSWD_OLD = 1129;
inline constexpr int IDC_PSWD_NEW = 1130;
inline constexpr int IDC_PSWD_REPEAT = 1131;
inline constexpr int IDC_CONSUME_START = 1201;
inline constexpr int IDC_CONSUME_FEE = 1202;
inline constexpr int IDC_CONSUME_BALANCE = 1203;
inline constexpr int IDC_CONSUME_CASH = 1204;
inline constexpr int IDC_CONSUME_POINTS = 1205;
inline constexpr int IDC_MODE_CURRENT = 1211;
inline constexpr int IDC_MODE_NEW = 1212;
inline constexpr int IDC_MODE_NOTE = 1213;
inline constexpr int IDC_NOTICE_TEXT = 1221;
inline constexpr int IDC_STATE_USER = 1231;
inline constexpr int IDC_STATE_MODE = 1232;
inline constexpr int IDC_STATE_START = 1233;
inline constexpr int IDC_STATE_USED = 1234;
inline constexpr int IDC_STATE_STATE = 1235;
inline constexpr int IDI_SHORTMSG = 215;

// Reply 37 shown; in check-out mode OK reads "结帐" and Cancel is enabled.
class CConsumeInfoDlg : public CDialog {
public:
    static constexpr int kView = 0;
    static constexpr int kCheckOut = 1;
    CConsumeInfoDlg(CSysUtility& utility, const requestbody::ConsumeInfo& info, int mode,
                    CWnd* parent = nullptr);

private:
    void Set(int id, const std::string& text);
};

class CChangePswdDlg : public CDialog {
public:
    explicit CChangePswdDlg(CSysUtility& utility, CWnd* parent = nullptr);
    std::string m_strOld, m_strNew, m_strRepeat;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSysUtility& utility_;
};

class CChangeUseModeDlg : public CDialog {
public:
    explicit CChangeUseModeDlg(CSysUtility& utility, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSysUtility& utility_;
};

class CClientRegisterDlg : public CDialog {
public:
    explicit CClientRegisterDlg(CSysUtility& utility, CWnd* parent = nullptr);
    std::string m_strName, m_strCertType, m_strCertId, m_strCountry, m_strCompany, m_strDetail;

    // The registration from UTF-8 texts; each is cut to its slot (2) when sent.
    static requestbody::RegisterInfoClient BuildRegisterInfo(
        const std::string& name, const std::string& certType, const std::string& certId,
        const std::string& company, const std::string& country, const std::string& detail);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSysUtility& utility_;
};

class CClientMsgDlg : public CDialog {
public:
    explicit CClientMsgDlg(CSysUtility& utility, CWnd* parent = nullptr);
    // A line of Msg.txt at the end of the list.
    void AddLine(const std::string& line);

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnSend();
    CSysUtility& utility_;
    CListCtrl* list_;
    CComboBox* texts_;
};

// A notice that stays on top (3).
class CReminderDlg : public CDialog {
public:
    static constexpr UINT_PTR kTopmostTimer = 1;

protected:
    CReminderDlg(UINT templateId, const std::string& caption, const std::string& text, bool centred,
                 CWnd* parent);
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

private:
    void KeepOnTop();
    bool centred_;
};

class CTimeUpDlg : public CReminderDlg {
public:
    explicit CTimeUpDlg(CWnd* parent = nullptr);
};

class CBalanceLowDlg : public CReminderDlg {
public:
    explicit CBalanceLowDlg(CWnd* parent = nullptr);
};

class CUseStateDlg : public CDialog {
public:
    explicit CUseStateDlg(CSysUtility& utility, CWnd* parent = nullptr);
    // "%d分钟" below an hour, "%d小时%d分钟" from one.
    static std::string UsedTimeText(long long minutes);
};

// UTF-8 to GBK; a character GBK has no code for becomes '?', so nothing is dropped silently.
std::string GbkOrQuestionMarks(const std::string& utf8);
