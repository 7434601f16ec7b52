// The layout map's dialogs, all modal and owned by the frame.
#pragma once

#include <string>

#include "MachineLayoutRecord.h"
#include "ui/dialog.h"

class CSpinButtonCtrl;

// Opens the bitmap chooser from the program folder; the chosen path into the edit of editId.
void BrowseBitmapInto(CDialog& dialog, int editId, const std::string& programFolder);

class CAddMachineDlg : public CDialog {
public:
    enum { IDD = 131 };
    CAddMachineDlg(std::string cfgPath, std::string programFolder, CWnd* parent = nullptr);

    std::string m_strMachineID;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // By state: 1 in use and connected, 2 idle and connected, 3 in use and cut off, 4 idle and
    // cut off (the dialog shows them in the order 1, 3, 2, 4).
    StateBitmapPaths m_strBitmaps;

    // The placed machine the frame adds: the number cut to 19 and the paths to 127 bytes.
    MachineLayoutRecord Record() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string cfgPath_;
    std::string programFolder_;
};

class CDeleteMachineDlg : public CDialog {
public:
    enum { IDD = 132 };
    explicit CDeleteMachineDlg(CWnd* parent = nullptr);
    std::string m_strMachineID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CMapServerIPDlg : public CDialog {
public:
    enum { IDD = 133 };
    CMapServerIPDlg(std::string cfgPath, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string cfgPath_;
};

class CBackgroundDlg : public CDialog {
public:
    enum { IDD = 130 };
    CBackgroundDlg(std::string programFolder, CWnd* parent = nullptr);

    std::string m_strPath;
    int m_nWidth = 0;
    int m_nHeight = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string programFolder_;
    CSpinButtonCtrl* widthSpin_;
    CSpinButtonCtrl* heightSpin_;
};

class CRefreshCycDlg : public CDialog {
public:
    enum { IDD = 134 };
    CRefreshCycDlg(std::string cfgPath, CWnd* parent = nullptr);
    int m_nTime = 2;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string cfgPath_;
};

// Dotted text to the address control's 32-bit value (each part decimal; empty is 0.0.0.0),
// and back.
DWORD DottedToAddress(const std::string& dotted);
std::string AddressToDotted(DWORD address);
