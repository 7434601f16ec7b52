// The cashier's main frame: the menus and every command, the status bar with the running
// total, the caption banner, Desk.cfg, the card map, the one-card object and the window the
// outside card programs find through MainWnd.
#pragma once

#include <memory>
#include <string>

#include "CardInput.h"
#include "CardMap.h"
#include "PellorinPtr.h"
#include "SappetaPtr.h"
#include "desk/OneCardConsole.h"
#include "ui/frame_wnd.h"

class CLabelControl;
class CReBar;
class CStatusBar;
class CTillornView;
class CUserIDDlg;

namespace ipc {
class WindowEndpoint;
}

inline constexpr UINT ID_SERVER_ADDRESS = 32771;
inline constexpr UINT ID_BACKUP_LOG = 32772;
inline constexpr UINT ID_GCARD_ISSUE = 32776;
inline constexpr UINT ID_GCARD_PSWD = 32777;
inline constexpr UINT ID_GCARD_ADD_MEMBER = 32778;
inline constexpr UINT ID_IMPORT_LOG = 32779;
inline constexpr UINT ID_MONITOR_ADDRESS = 32780;
inline constexpr UINT ID_ADD_ADV_PAYMENT = 32781;
inline constexpr UINT ID_MEMBER_ADD_RSV = 32793;
inline constexpr UINT ID_MEMBER_PSWD = 32794;
inline constexpr UINT ID_MEMBER_INFO = 32795;
inline constexpr UINT ID_MEMBER_OPEN = 32813;
inline constexpr UINT ID_MEMBER_EXTEND = 32819;
inline constexpr UINT ID_MEMBER_DRAW_CASH = 32822;
inline constexpr UINT ID_APP_EXIT = 57665;

inline constexpr UINT_PTR kCardMapTimer = 1;
inline constexpr const char* kTillornTitle = "Nestiva4收费点";
inline constexpr const char* kTillornWindowClass = "TillornMainFrame";

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(std::string programFolder);
    ~CMainFrame() override;

    int OnCreate();

    CTillornView& View() { return *m_view; }
    CStatusBar* StatusBar() const { return m_wndStatusBar; }
    CLabelControl* Banner() const { return m_wndBanner; }
    const CardMap& Cards() const { return m_CardMap; }
    bool Released() const { return m_bEnableToUse; }
    const std::string& CfgPath() const { return m_strCfgPath; }
    const std::string& ProgramFolder() const { return m_strProgramFolder; }
    const Ibus_GCardPtr& GCard() const { return m_GCard; }
    // The money texts of the payment calculator; null when the control objects are missing.
    const Ibus_CurrencyCPtr& Currency() const { return m_Currency; }
    // The frame's window as the outside programs address it.
    std::uintptr_t WindowHandle() const;

    // The commands.
    void OnServerAddress();
    void OnMonitorAddress();
    void OnAddAdvPayment();

    // A number from the number dialog (IDD 250), with the card records it takes while open;
    // false when cancelled.
    bool AskUserID(std::string* number);

    // Maximised, raised and active, as a swipe wants it.
    void BringToFront();
    // The number typed into the main window so far.
    const TypedNumber& Typed() const { return m_TypedNumber; }

protected:
    void OnTimer(UINT_PTR id) override;
    // Watches the frame's own keys for a typed number; the keys go on all the same.
    BOOL PreTranslateKey(QKeyEvent* event) override;

private:
    void BuildMenus();
    // The one-card object's console type; 0 (the built-in programs) without an answer.
    LONG CardConsoleType() const;
    void CreateBanner();
    std::intptr_t OnCopyData(std::uintptr_t code, const std::string& bytes);

    std::string m_strProgramFolder;
    std::string m_strCfgPath;
    bool m_bEnableToUse = false;
    CardMap m_CardMap;
    TypedNumber m_TypedNumber{m_CardMap};
    std::string m_strTypedNumber;  // the complete number 0x1401 serves
    Ibus_GCardPtr m_GCard;
    CardConsole m_CardConsole{"Mifare"};  // string 57669
    Ibus_CurrencyCPtr m_Currency;
    std::unique_ptr<CTillornView> m_view;
    CStatusBar* m_wndStatusBar = nullptr;
    CReBar* m_wndReBar = nullptr;
    CLabelControl* m_wndBanner = nullptr;
    std::unique_ptr<ipc::WindowEndpoint> endpoint_;
    CUserIDDlg* m_pUserIDDlg = nullptr;  // while the number dialog is open
};
