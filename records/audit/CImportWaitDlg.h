// The window shown while a downloaded shift-data file is imported: a line of "=-" growing every
// half second.
#pragma once

#include <string>

#include "ui/dialog.h"

class CImportWaitDlg : public CDialog {
public:
    enum { IDD = 150 };
    CImportWaitDlg();

    std::string m_strBar;  // control 1008, empty at construction

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
};
