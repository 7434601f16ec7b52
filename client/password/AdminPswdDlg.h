// The administrator password dialog: the typed password is turned into its stored form and
// compared with the agent's stored text.
//
// (1) DoModal gives IDOK only for an accepted password.
// (2) After a refusal the next try is checked no sooner than 1 s later, then 2, 4 and at most
//     8 s, within one dialog. An OK pressed meanwhile is checked when the wait is over; the
//     wait is a timer, so the agent's other timers and sockets go on.
#pragma once

#include <chrono>
#include <string>

#include "ui/dialog.h"

class CSysUtility;
class QLineEdit;

class CAdminPswdDlg : public CDialog {
public:
    static constexpr UINT_PTR kDelayTimer = 1;
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kLongestDelayMs = 8000;

    explicit CAdminPswdDlg(CSysUtility& utility, CWnd* parent = nullptr);

    std::string m_strPswd;  // UTF-8, at most 10 GBK bytes

    // The wait before the next check, 0 before any refusal.
    int CurrentDelayMs() const { return delayMs_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR id) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Check();

    CSysUtility& utility_;
    QLineEdit* edit_;
    int delayMs_ = 0;
    std::chrono::steady_clock::time_point nextCheck_{};
    bool pending_ = false;
};
