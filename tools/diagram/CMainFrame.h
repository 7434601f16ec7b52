// The layout map's main frame: the layout and its two files, the status bar, the menu
// commands, the polling timer and the receiver of the server's pushes.
#pragma once

#include <memory>
#include <string>

#include "CMachineLayout.h"
#include "ui/frame_wnd.h"

class CDiagramView;
class CStateReceiver;
class CStatusBar;

inline constexpr UINT ID_USE_MODE = 32771;
inline constexpr UINT ID_EDIT_MODE = 32772;
inline constexpr UINT ID_REFRESH = 32773;
inline constexpr UINT ID_FIND = 32774;
inline constexpr UINT ID_ADD_MACHINE = 32775;
inline constexpr UINT ID_DELETE_MACHINE = 32777;
inline constexpr UINT ID_BACKGROUND = 32779;
inline constexpr UINT ID_SAVE_ALL = 32781;
inline constexpr UINT ID_PREVIEW_IN_USE = 32782;
inline constexpr UINT ID_PREVIEW_IN_USE_CUT_OFF = 32784;
inline constexpr UINT ID_PREVIEW_IDLE_CUT_OFF = 32785;
inline constexpr UINT ID_PREVIEW_IDLE = 32786;
inline constexpr UINT ID_BACK_TO_EDIT = 32787;
inline constexpr UINT ID_SERVER_ADDRESS = 32788;
inline constexpr UINT ID_REFRESH_PERIOD = 32789;
inline constexpr UINT ID_APP_EXIT = 57665;

inline constexpr UINT_PTR kRefreshTimer = 1;

class CMainFrame : public CFrameWnd, private LayoutSurface {
public:
    explicit CMainFrame(std::string programFolder);
    ~CMainFrame() override;

    int OnCreate();
    // Creates the receiver once; 1 when it is ready.
    int CreateStateReceiver();
    void OnRefresh();

    CMachineLayout& Layout() { return m_layout; }
    CDiagramView& View() { return *m_view; }
    CStatusBar* StatusBar() const { return m_wndStatusBar; }
    const std::string& CfgPath() const { return m_strCfgPath; }
    const std::string& ClientsPath() const { return m_strClientsPath; }
    int RefreshPeriod() const { return m_nRefreshCyc; }
    // The period timer 1 was last started with.
    UINT RefreshTimerMs() const { return m_nRefreshTimerMs; }
    bool HasStateReceiver() const { return m_pReceiver != nullptr; }

protected:
    void OnTimer(UINT_PTR id) override;

private:
    QImage& Picture() override;
    void PictureChanged() override;
    void SetPaneText(int pane, const std::string& text) override;

    void BuildMenus();
    // Every machine asked of the server; messages only when the operator asked.
    void Poll(bool withMessages);
    void StartRefreshTimer();
    void OnAddMachine();
    void OnDeleteMachine();
    void OnBackground();
    void OnServerAddress();
    void OnRefreshPeriod();
    void OnSaveAll();

    std::string m_strProgramFolder;
    std::string m_strCfgPath;
    std::string m_strClientsPath;
    CMachineLayout m_layout;
    std::unique_ptr<CDiagramView> m_view;
    CStatusBar* m_wndStatusBar = nullptr;
    std::unique_ptr<CStateReceiver> m_pReceiver;
    int m_nRefreshCyc = 2;
    UINT m_nRefreshTimerMs = 0;
};
