// The administrator's settings sheet "系统设置" and its system-parameters page.
//
// (1) Apply commits the shown page only; OK commits every page that was shown; Cancel keeps
//     what Apply committed.
// (2) The administrator password is never shown: the field starts empty and masked, a field
//     left empty keeps the stored password, a typed one replaces it. The page cannot set an
//     empty password (the server's parameters still can).
// (3) A drop list stores its index + 1, 0 when nothing is selected; an empty server address is
//     stored as "0.0.0.0".
// (4) The security and disk-protection pages are the policy's (client/policy); the shortcut
//     page (client/shortcuts) edits the frame's book when it is given one, and commits each
//     change at once.
#pragma once

#include <functional>
#include <string>

#include "policy/DiskGuardPage.h"
#include "policy/SecurityPage.h"
#include "shortcuts/ShortcutSettingPage.h"
#include "ui/property_sheet.h"

class CSysUtility;

inline constexpr int IDD_PROPERTIES_PAGE = 146;

inline constexpr int IDC_PROP_SERVERIP = 1088;
inline constexpr int IDC_PROP_PUBTITLE = 1067;
inline constexpr int IDC_PROP_PICTURE = 1086;
inline constexpr int IDC_PROP_BROWSE = 1066;
inline constexpr int IDC_PROP_TIMEOUT = 1064;
inline constexpr int IDC_PROP_TIMEOUT_SPIN = 1068;
inline constexpr int IDC_PROP_RETRY = 1065;
inline constexpr int IDC_PROP_RETRY_SPIN = 1069;
inline constexpr int IDC_PROP_SHAREPATH = 1075;
inline constexpr int IDC_PROP_SHAREPSWD = 1076;
inline constexpr int IDC_PROP_DISKSIZE = 1098;
inline constexpr int IDC_PROP_DISKSIZE_SPIN = 1100;
inline constexpr int IDC_PROP_MAXCHANGES = 1077;
inline constexpr int IDC_PROP_MAXCHANGES_SPIN = 1082;
inline constexpr int IDC_PROP_MAXPROCESS = 1078;
inline constexpr int IDC_PROP_MAXPROCESS_SPIN = 1083;
inline constexpr int IDC_PROP_LOGONPSWD = 1092;
inline constexpr int IDC_PROP_REGISTER = 1093;
inline constexpr int IDC_PROP_LOGONFAIL = 1094;
inline constexpr int IDC_PROP_TIMEUP = 1097;
inline constexpr int IDC_PROP_CHECKOUT = 1080;
inline constexpr int IDC_PROP_ALLOWCHANGE = 1095;
inline constexpr int IDC_PROP_TAKEPARAMS = 1079;
inline constexpr int IDC_PROP_FINDPATCH = 1096;
inline constexpr int IDC_PROP_WRITEURL = 1130;
inline constexpr int IDC_PROP_VIRTUALDESK = 1146;
inline constexpr int IDC_PROP_ADMINPSWD = 1015;

class CPropertiesPage : public CPropertyPage {
public:
    // The background of the frame's shortcut list: a picture's path, or "" for none.
    using SetBackground = std::function<void(const std::string& path)>;
    CPropertiesPage(CSysUtility& utility, SetBackground background = {});

    // The commit of Apply and OK; FALSE when a value was refused and nothing was stored.
    BOOL Commit();

    std::string m_strPubTitle, m_strAdminPswd, m_strArchivePath, m_strArchivePswd,
        m_strDesktopPicture;
    short m_nMaxUseModeChanges = 0, m_nDiskSize = 0, m_nTimeOut = 0, m_nMaxProcess = 0,
          m_nRetry = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowse();
    CSysUtility& utility_;
    SetBackground background_;
    int logonPswd_ = -1, register_ = -1, logonFail_ = -1, timeUp_ = -1, checkOut_ = -1;
    int allowChange_ = 0, takeParams_ = 0, findPatch_ = 0, writeUrl_ = 0, virtualDesk_ = 0;
};

// What the shortcut page edits of the frame: its book, its tabs and its list shown again.
struct ShortcutFrame {
    CShortcutBook* book = nullptr;
    CTabCtrl* tabs = nullptr;
    std::function<void()> rebind;
};

class CConfigSheet : public CPropertySheet {
public:
    CConfigSheet(CSysUtility& utility, const std::string& caption,
                 CPropertiesPage::SetBackground background = {}, ShortcutFrame frame = {},
                 CWnd* parent = nullptr);
    ~CConfigSheet() override;

    CPropertiesPage& PropertiesPage() { return properties_; }
    CSecurityPage& SecurityPage() { return security_; }
    CDiskGuardPage& DiskGuardPage() { return diskGuard_; }
    CShortcutSettingPage& ShortcutPage() { return shortcuts_; }

protected:
    void OnApplyNow() override;

private:
    CSecurityPage security_;
    CDiskGuardPage diskGuard_;
    CShortcutSettingPage shortcuts_;
    CPropertiesPage properties_;
};
