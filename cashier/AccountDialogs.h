// The dialogs that open and settle the accounts of normal users, and the advance payment and
// timer change of an open account. Each is shown with the number and the server's reply to 39,
// sends one request, logs one record on success and ends with OK; after a failure it ends
// with Cancel and nothing is logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SappetaPtr.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_net/CashierBodies.h"
#include "ui/dialog.h"

class CColorStatic;
class CTillornView;
class NetPacket;
class TimerKindButtons;

enum AccountDialogIds : UINT {
    IDD_OPEN_NORMAL_USER = 145,
    IDD_CHECK_OUT = 147,
    IDD_ADD_ADV_PAYMENT = 222,
    IDD_OPEN_GCARD_USER = 285,
    IDD_OPEN_MEMBER_USER = 203,
    IDD_OPEN_GCARD_MEMBER_USER = 284,
    IDD_MEMBER_CHECK_OUT = 204,
    IDC_MCHECK_RSV = 1162,
    IDC_MCHECK_REMAIN = 1163,
    IDC_MCHECK_REMAIN_AFTER = 1164,
    IDC_MCHECK_CASH = 1165,
    IDC_MCHECK_RSV_LABEL = 1166,
    IDC_MCHECK_CASH_LABEL = 1167,
    IDC_MCHECK_FACT_LABEL = 1168,
    IDC_ADV_RSV = 1161,
    IDC_ADV_CASH = 1146,
    IDC_ACCOUNT_NUMBER = 1140,
    IDC_USE_MODE = 1137,
    IDC_ADV_PAYMENT = 1141,
    IDC_CHECK_OUT_RECEIVED = 1148,
    IDC_CHECK_OUT_DUE = 1147,
    IDC_CHECK_OUT_LABEL = 1149,
    IDC_CHECK_OUT_GROUP = 1152,
    IDC_CHECK_OUT_CALC = 1153,
    IDC_ADD_CASH = 1146,
    IDC_HOLDER_LIST = 1160,
    IDC_CURRENT_RSV = 1173,
    IDC_CURRENT_CASH = 1174,
};

// The usual answer to a failed exchange and to a refusal; true when the result was 0.
bool ShowRequestFailure(CWnd& owner, int exchange, std::int16_t result);
// The text of a result code: the cashier's table, else the code in decimal.
std::string ResultMessage(std::int16_t result);
// The exchange under the wait cursor.
int ExchangeWaiting(std::uint32_t command, const NetPacket& request, NetPacket* reply);
// A request whose reply is its result alone: true when it was 0; a failure is shown.
bool SendResultRequest(CWnd& owner, std::uint32_t command, const NetPacket& request);
// 105 over the password the customer types into IDD 214; true with it in *password when the
// server took it (a wrong one counts for the server's guard).
bool AskMemberPassword(CWnd& owner, const std::string& number, std::string* password);
// 42 after an opening. A failure is said and the account stays open: the desk then fills the
// registration in by hand.
void SendRegistration(CWnd& owner, const requestbody::RegisterInfoDesk& info);
// The registration of a one-card card's holder.
requestbody::RegisterInfoDesk HolderRegistration(const GCardHolderRecord& card);

// IDD 145: the opening of a normal user's account; made with IDD 203 a member's, whose
// advance comes from the stored value and in cash.
class COpenUserDlg : public CDialog {
public:
    COpenUserDlg(CTillornView& log, std::string userID, std::int16_t cardKind,
                 const requestbody::QueryUserReply& reply, CWnd* parent = nullptr);
    ~COpenUserDlg() override;

    std::int64_t m_cyAdvPayment = 0;  // in cash
    std::int64_t m_cyAdvRsv = 0;      // from the stored value (IDD 203)
    int m_nTimer = 0;
    // The account's log-on password: a swiped card's; empty for a typed number.
    std::string m_strPassword;

    // IDD 145 or 203.
    COpenUserDlg(UINT templateId, CTillornView& log, std::string userID, std::int16_t cardKind,
                 const requestbody::QueryUserReply& reply, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // After a successful opening, before the dialog ends.
    virtual void AfterOpening() {}
    virtual std::string LogRemark() const { return reply_.UserType; }

    CTillornView& log_;
    std::string userID_;
    std::int16_t cardKind_;
    requestbody::QueryUserReply reply_;

private:
    bool Member() const;
    // The stored-value advance never exceeds the balance.
    void OnChangeAdvRsv();

    CColorStatic* number_ = nullptr;
    std::unique_ptr<TimerKindButtons> timer_;
};

// IDD 285: the opening of a one-card card's account, with the holder shown; made with IDD 284
// a member's, with the member's type, balance and validity among the holder's lines.
class COpenGCardUserDlg : public COpenUserDlg {
public:
    COpenGCardUserDlg(CTillornView& log, const GCardHolderRecord& card,
                      const requestbody::QueryUserReply& reply, CWnd* parent = nullptr);
    COpenGCardUserDlg(UINT templateId, CTillornView& log, const GCardHolderRecord& card,
                      const requestbody::QueryUserReply& reply, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void AfterOpening() override;
    std::string LogRemark() const override;

private:
    GCardHolderRecord card_;
};

// IDD 147: the check-out of a normal user's account; made with IDD 204 a member's, paid from
// the stored value and in cash.
class CCheckOutDlg : public CDialog {
public:
    CCheckOutDlg(CTillornView& log, Ibus_CurrencyCPtr currency, std::string userID,
                 const requestbody::QueryUserReply& reply, CWnd* parent = nullptr);
    CCheckOutDlg(UINT templateId, CTillornView& log, Ibus_CurrencyCPtr currency, std::string userID,
                 const requestbody::QueryUserReply& reply, CWnd* parent = nullptr);

    std::int64_t m_cyReceived = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool Member() const { return TemplateId() == IDD_MEMBER_CHECK_OUT; }
    void ShowStoredValue();
    void OnCalculator();

    CTillornView& log_;
    Ibus_CurrencyCPtr currency_;
    std::string userID_;
    requestbody::QueryUserReply reply_;
    CColorStatic* number_ = nullptr;
    CColorStatic* label_ = nullptr;
    CColorStatic* due_ = nullptr;
};

// IDD 222: more cash advance and a new timer for an open account.
class CAddAdvPaymentDlg : public CDialog {
public:
    CAddAdvPaymentDlg(std::string userID, const requestbody::AdvPaymentReply& reply,
                      CWnd* parent = nullptr);
    ~CAddAdvPaymentDlg() override;

    std::int64_t m_cyCash = 0;
    int m_nTimer = 0;
    std::int16_t m_nTimerType = 3;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnChangeCash();

    std::string userID_;
    requestbody::AdvPaymentReply reply_;
    CColorStatic* number_ = nullptr;
    std::unique_ptr<TimerKindButtons> timer_;
};

// Command 32781 after the number: 114, then IDD 222 and 115.
void RunAddAdvPayment(CWnd& owner, CTillornView* log, const std::string& userID);
