// The reminder before midnight that business must stop at 24:00: the opener's text and OK.
#pragma once

#include <string>

#include "ui/dialog.h"

enum BusinessTmTipDlgId : UINT {
    IDD_BUSINESS_TM_TIP = 290,
    IDC_BUSINESS_TM_TEXT = 1092,
};

class CBusinessTmTipDlg : public CDialog {
public:
    explicit CBusinessTmTipDlg(std::string text, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    std::string text_;
};
