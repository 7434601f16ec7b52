// The duty's dialogs: the hand-over, the change of the running duty's name and principal, the
// reminder that leads to it, and the receiver of the next duty's name during a hand-over.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Sappeta.h"
#include "com/dispatch.h"
#include "ui/dialog.h"

class CServerContext;
class CComboBox;
class CColorStatic;
class CStatusBar;

enum DutyDialogId : UINT {
    IDD_CHANGE_DUTY = 205,
    IDD_DUTY_REMIND = 208,
    IDD_EXCHANGE_DUTY = 245,
    IDC_DUTY_NOTE = 1092,
    IDC_DUTY_NAME = 1150,
    IDC_DUTY_PRINCIPAL = 1151,
    IDC_DUTY_EXECUTE = 1220,
    IDC_FACT_CASH = 1221,
    IDC_CASH_TO_NEXT = 1222,
    IDC_CASH_TO_KEEP_LABEL = 1225,
    IDC_CASH_TO_KEEP = 1226,
    IDC_STEP_REPORT = 1227,
    IDC_STEP_EXPORT = 1228,
    IDC_STEP_INIT = 1229,
    IDC_STEP_UPLOAD = 1230,
    IDC_DUTY_DETAIL = 1231,
    IDC_PREV_CASH = 1232,
    IDC_PREV_ADV_CASH = 1233,
    IDC_CASH_RECEIVED = 1234,
    IDC_CUR_ADV_CASH = 1235,
    IDC_CASH_DUE = 1236,
    IDC_ENTRY_CASH = 1238,
    IDC_ENTRY_CASH_LABEL = 1239,
};

// The panes of the main frame that show the running duty: 2 its name, 3 its principal.
class DutyPanes {
public:
    virtual ~DutyPanes() = default;
    virtual void SetPaneText(int pane, const std::string& text) = 0;
};

// The panes of a status bar, for a frame that has one.
class StatusBarDutyPanes : public DutyPanes {
public:
    explicit StatusBarDutyPanes(CStatusBar* bar) : bar_(bar) {}
    void SetPaneText(int pane, const std::string& text) override;

private:
    CStatusBar* bar_;
};

inline constexpr int kDutyNamePane = 2;
inline constexpr int kPrincipalPane = 3;

// Lives only for one Exchange call; the connection holds its only reference.
class CDutyEventSink final : public com::DispatchImpl<IDutyEvent> {
public:
    explicit CDutyEventSink(DutyPanes& panes) : panes_(panes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE UpdateUI(BSTR DutyName, BSTR Waitress) override;

private:
    std::atomic<ULONG> references_{0};
    DutyPanes& panes_;
};

class CChangeDutyDlg : public CDialog {
public:
    CChangeDutyDlg(CServerContext& context, DutyPanes& panes, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CServerContext& context_;
    DutyPanes& panes_;
    CComboBox* names_;
    CComboBox* principals_;
};

class CDutyRemindDlg : public CDialog {
public:
    CDutyRemindDlg(CServerContext& context, DutyPanes& panes, CWnd* parent = nullptr);

protected:
    void OnOK() override;

private:
    CServerContext& context_;
    DutyPanes& panes_;
};

class CExchangeDutyDlg : public CDialog {
public:
    CExchangeDutyDlg(CServerContext& context, DutyPanes& panes, CWnd* parent = nullptr);

    // The amounts, in the dialog's own terms.
    CY m_PrevCash{0};
    CY m_PrevAdvPaymentCash{0};
    CY m_CashReceived{0};
    CY m_CurAdvPaymentCash{0};
    CY m_CurAdvPaymentRsv{0};
    CY m_CashToKeep{0};
    std::int64_t m_FactCashOnHand = 0;
    std::int64_t m_CashRemainToNextDuty = 0;
    std::string m_strNextDutyName;
    std::string m_strNextPrincipal;
    std::string m_strPrevCash, m_strPrevAdvPaymentCash, m_strCashReceived, m_strCurAdvPaymentCash,
        m_strCashDue;

    void OnDutyDetail();
    void OnExecute();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnCashChanged();
    std::string Money(CY amount) const;
    void Step(int id, const std::string& text);

    CServerContext& context_;
    DutyPanes& panes_;
    CComboBox* names_;
    CComboBox* principals_;
};
