// The welcome page after an internet log-on: the cafe's page over the whole window, which
// cannot be closed during its first second.
#pragma once

#include <string>

#include "ui/dialog.h"

class CSysUtility;
class CWebBrowser2;

inline constexpr int IDD_WELCOME = 218;
inline constexpr int IDC_WELCOME_BROWSER = 1251;

class CWelcomeDlg : public CDialog {
public:
    static constexpr UINT_PTR kCloseTimer = 1;
    static constexpr int kCloseDelayMs = 1000;

    explicit CWelcomeDlg(CSysUtility& utility, CWnd* parent = nullptr);
    CWebBrowser2* Browser() const { return browser_; }
    bool MayClose() const { return mayClose_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

private:
    void Place();
    CSysUtility& utility_;
    CWebBrowser2* browser_;
    bool mayClose_ = false;
};
