// The installer front end's one dialog: which part of the system to install, with a word on
// each, and the chosen part's own installer started from the folder beside this program.
#pragma once

#include <string>

#include "ui/dialog.h"

inline constexpr int IDC_INSTALL_SERVER = 1000;
inline constexpr int IDC_INSTALL_CLIENT = 1001;
inline constexpr int IDC_INSTALL_CASHIER = 1002;
inline constexpr int IDC_INSTALL_RECORDS = 1003;
inline constexpr int IDC_DESCRIPTION = 1004;

class CSetupDlg : public CDialog {
public:
    enum { IDD = 102 };
    // programFolder: where setup itself lies; the installers are in its sub-folders.
    explicit CSetupDlg(std::string programFolder, CWnd* parent = nullptr);

    // The description of a choice (1000-1003), its line breaks kept.
    static std::string Description(int choice);
    // The installer a choice starts: "<folder>/<part>/Setup.exe".
    std::string InstallerOf(int choice) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowDescription(int choice);
    std::string programFolder_;
};

class CSetupApp {
public:
    explicit CSetupApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}
    // Runs the dialog as the main window; the program ends after it.
    bool InitInstance();

private:
    std::string programFolder_;
};
