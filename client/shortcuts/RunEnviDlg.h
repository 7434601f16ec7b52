// "设置程序运行环境参数": one shortcut's run environment, edited in a copy of its record.
#pragma once

#include <string>

#include "shortcuts/EnviPropsRecord.h"
#include "ui/dialog.h"

class CComboBox;
class CSliderCtrl;
class CSpinButtonCtrl;
class QCheckBox;
class QLabel;

enum RunEnviDlgId : UINT {
    IDD_RUNENVI = 181,
    IDC_ENVI_COMPANION = 1039,
    IDC_ENVI_COMPANION_BROWSE = 1040,
    IDC_ENVI_COLOUR = 1042,
    IDC_ENVI_VCD = 1043,
    IDC_ENVI_ICON_BROWSE = 1045,
    IDC_ENVI_ICON = 1047,
    IDC_ENVI_ICON_PICTURE = 1049,
    IDC_ENVI_RESOLUTION = 1050,
    IDC_ENVI_RESOLUTION_TEXT = 1051,
    IDC_ENVI_ENABLE = 1053,
    IDC_ENVI_VCD_BROWSE = 1054,
    IDC_ENVI_CABINET = 1055,
    IDC_ENVI_CABINET_SPIN = 1056,
};

class CRunEnviDlg : public CDialog {
public:
    // record: the shortcut's environment, or none; desktop: where the program chooser starts.
    CRunEnviDlg(const std::string& name, const EnviPropsRecord* record,
                const std::string& desktop = {}, CWnd* parent = nullptr);

    // The sizes of the six slider positions.
    static int WidthAt(int position);
    static int HeightAt(int position);

    EnviPropsRecord m_Record;
    std::string m_strName;
    int m_bEnabled = 0;  // "启用": an environment exists
    bool m_bIconChanged = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnEnable();
    void EnableControls(bool on);
    void ShowResolution();
    void ShowIcon();
    std::string Browse(const std::string& filter, const std::string& folder, bool links);

    std::string m_strOldIcon;
    std::string m_strDesktop;
    std::string m_strCompanion, m_strIcon, m_strVcd;
    int m_nCabinet = 0;
    QCheckBox* enable_ = nullptr;
    CSliderCtrl* slider_ = nullptr;
    CComboBox* colour_ = nullptr;
    CSpinButtonCtrl* spin_ = nullptr;
    QLabel* picture_ = nullptr;
};
