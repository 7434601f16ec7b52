// A small dialog of the kind the desk programs open: a member number of at most 9 GBK bytes, a
// user type, a payment choice and a reminder of 0 to 1,440 minutes.
#pragma once

#include <string>

#include "ui/dialog.h"

class CSpinButtonCtrl;

inline constexpr int IDC_NUMBER = 1001;
inline constexpr int IDC_USER_TYPE = 1002;
inline constexpr int IDC_PAY_CASH = 1003;
inline constexpr int IDC_PAY_STORED = 1004;
inline constexpr int IDC_MINUTES = 1005;
inline constexpr int IDC_MINUTES_SPIN = 1006;

class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(CWnd* parent = nullptr);

    std::string m_strNumber;
    int m_nUserType = 0;
    int m_nPayMode = 0;
    int m_nMinutes = 30;

    CSpinButtonCtrl* Spin() const { return spin_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl* spin_;
};
