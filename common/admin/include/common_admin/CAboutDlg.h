// The About box of an administrative program: its icon, its name and version, OK.
#pragma once

#include <string>

#include "ui/dialog.h"

inline constexpr UINT kAboutDlgId = 100;
inline constexpr UINT kAboutCommand = 57664;

class CAboutDlg : public CDialog {
public:
    CAboutDlg(const std::string& caption, const std::string& text, CWnd* parent = nullptr);
};
