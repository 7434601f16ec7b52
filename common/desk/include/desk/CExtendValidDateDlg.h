// The new valid date of a time-package member and the amount charged for it. Any date and any
// amount are taken; the caller books them.
#pragma once

#include <cstdint>

#include "com/types.h"
#include "ui/dialog.h"

enum ExtendValidDateDlgId : UINT {
    IDD_EXTEND_VALID_DATE = 175,
    IDC_EXTEND_AMOUNT = 1006,
    IDC_EXTEND_DATE = 1077,
};

class CExtendValidDateDlg : public CDialog {
public:
    explicit CExtendValidDateDlg(CWnd* parent = nullptr);

    DATE m_ValidDate = 0.0;
    std::int64_t m_cyAmount = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
