// "设置快捷方式页面属性": a page's name and tab icon, or those of a new page.
#pragma once

#include <string>

#include "ui/dialog.h"

class CShortcutBook;
class QLabel;

enum PagePropsDlgId : UINT {
    IDD_PAGEPROPS = 182,
    IDC_PAGE_NAME = 1046,
    IDC_PAGE_ICON = 1047,
    IDC_PAGE_ICON_BROWSE = 1048,
    IDC_PAGE_ICON_PICTURE = 1049,
    IDC_PAGE_LAN = 1070,
};

class CPagePropsDlg : public CDialog {
public:
    // name: the page's, or empty for a new page.
    CPagePropsDlg(CShortcutBook& book, const std::string& name, CWnd* parent = nullptr);

    std::string m_strName;
    std::string m_strIcon;
    std::string m_strOldName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowse();
    void ShowIcon();

    CShortcutBook& book_;
    bool new_;
    QLabel* picture_ = nullptr;
};
