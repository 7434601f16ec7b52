// A miscellaneous charge booked as other income of the current duty, and the choice of what a
// client PC cleans.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class CComboBox;
class CServerContext;

enum OtherDlgId : UINT {
    IDD_OTHER_CHARGE = 262,
    IDD_CLEAN_FILE = 242,
    IDC_CLEAN_TEMP = 1213,
    IDC_CLEAN_HISTORY = 1214,
    IDC_OTHER_ITEM = 1255,
    IDC_OTHER_AMOUNT = 1256,
};

class COtherChargeDlg : public CDialog {
public:
    COtherChargeDlg(CServerContext& context, CWnd* parent = nullptr);

    std::string m_strItem;
    std::int64_t m_cyAmount = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CServerContext& context_;
    CComboBox* items_;
};

class CCleanFileDlg : public CDialog {
public:
    explicit CCleanFileDlg(CWnd* parent = nullptr);

    // Bit 0 the history, bit 1 the temporary files; 0 when nothing was chosen.
    std::int16_t m_nChoice = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
