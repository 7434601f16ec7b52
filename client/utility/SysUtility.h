// The client agent's one global object: its settings and state, the settings file nestiva.cfg,
// and every operation on the PC the agent needs, over the facades of platform/system.
//
// (1) The program folder holds nestiva.cfg, win.ini, install.cfg, the registry file and the log
//     nestout.txt. The first four hold secrets: they are written owner-only, and LoadSettings
//     takes group and other permissions away from any of them that has some.
// (2) SaveSettings replaces nestiva.cfg once and win.ini once, whatever it writes.
// (3) The administrator password is held only as the stored text of CDes, never as typed.
// (4) The route switch never leaves a default route deleted: a row that cannot be added again
//     is put back as it was.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/win_types.h"
#include "com/types.h"
#include "common_net/NetPacket.h"
#include "system/desktop_hook.h"
#include "system/top_level_windows.h"
#include "utility/ClientSetting.h"

class CClientSocket;
class CDib;
class CDialog;
class CWnd;
struct ClientParts;

class CSysUtility {
public:
    static constexpr std::size_t kUrlForbidSize = 152;

    // Client states.
    static constexpr int kNormalUse = 1;
    static constexpr int kAdministratorUse = 2;
    static constexpr int kLocked = 3;

    CSysUtility();

    // Tests and the boot instance name the folder; otherwise the executable's own.
    void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

    BOOL LoadSettings();
    BOOL SaveSettings();
    BOOL IsWindowsNT() const { return TRUE; }

    // 0, or a negative error number; failures are logged in nestout.txt.
    int SetInternetRoute(BOOL on);
    BOOL PowerOff();
    BOOL Restart();
    void CleanTemp();
    void CleanIECache();
    // Deletes the folder with everything in it, never following a symbolic link; errors are
    // ignored.
    static void DeleteTree(const std::string& folder);
    // The server's command 14: a program runs as the customer, a document or address opens.
    void RunProgram(const std::string& command);
    int CountWindows();
    ULONGLONG GetFreeMegabytes();
    void ShowTaskbar(BOOL hide);
    void HideProcesses(BOOL on);
    void ApplyDisplayMode();
    void RestoreScreen();
    void ClearSavedScreen();
    void SetVirtualDesk(BOOL on);
    void EnableHardwareAcceleration(BOOL on);
    void WriteExePath();
    void EnableKeyboardDriver();
    // "192.168.0.1" gives 0xC0A80001; an empty or malformed text gives 0.
    static DWORD ParseIPAddress(const std::string& text);
    // The dotted text of an address in network order.
    static std::string FormatIPAddress(DWORD networkOrder);
    // The amount with exactly two decimals, further ones cut: 5.1234 gives "5.12".
    static std::string FormatMoney(CY amount);
    std::string GetSpecialFolder(int folder);
    // Whether a file or folder matches; Windows-form paths go through the drive table.
    static BOOL FileExists(const std::string& path);
    std::string WelcomeUrl(const std::string& pageName) const;

    // The server exchange, the lock and the commands' operations; they live with the agent's
    // windows (client/agent) and need the frame (m_pMainWnd) for its timers and messages.
    static constexpr int kProgramVersion = 4203;
    // 0 on success; any failure is non-zero and leaves reply untouched. A code the agent never
    // sends is refused; for the codes without a reply none is awaited.
    int RequestServer(const NetPacket& request, NetPacket* reply = nullptr);
    // The reply's body, or none when the exchange failed or the reply holds a text slot that
    // is no GBK text.
    template <class Reply>
    std::optional<Reply> ReplyOf(const NetPacket& request) {
        NetPacket reply;
        if (RequestServer(request, &reply) != 0) return std::nullopt;
        try {
            return reply.Get<Reply>();
        } catch (const fields::RecordError&) {
            return std::nullopt;
        }
    }
    // 0, or -4097 when the datagram did not go out. No address: a broadcast of cmd.
    int SendToServer(std::uint32_t cmd, const char* address, const void* body = nullptr,
                     int length = 0);
    int SendSessionEnded(const char* address);
    int BroadcastToServer(std::uint32_t cmd);
    static int GetProgramVersion() { return kProgramVersion; }
    void StartupExchange(BOOL search);
    // The PC's clock to the local time given; FALSE when it was not set.
    BOOL SetLocalTime(std::time_t local);
    // Returns when the lock bar has closed.
    void Lock(int action);
    BOOL EnumWindowsAction(HWND window, int action);
    void CloseAllPrograms() { ForEachWindow(1); }
    void MinimizeAll() { ForEachWindow(3); }
    void CaptureScreen(int left, int top, int right, int bottom);
    // -1 without a capture, 0 when the file cannot be written, 1 when written.
    int SaveCapture(const std::string& file);
    bool HasCapture() const { return m_Capture != nullptr; }
    void RunScreenSender();
    // The first non-loopback interface's hardware address; FALSE (and zeros) without one.
    BOOL GetMacAddress(unsigned char mac[6]);
    void CloseProgressWindow();
    void SetProgressText(const std::string& text);
    // The agent's own address, bound by its sockets; empty binds all.
    const std::string& AgentAddress() const { return m_strAgentAddress; }
    // The server address now known, "" for none ("0.0.0.0" counts as none).
    std::string ServerAddress() const;

    // The self-service operations; they open the agent's dialogs (client/selfservice).
    // Kind 1 time up, kind 2 balance low; nothing while the lock bar is up.
    void ShowReminder(int kind);
    void AskRegister();
    void ChangeUseMode();
    void ShowUseState();
    // A short message from the desk: a line of Msg.txt, then the dialog opens or grows.
    void ReceiveShortMsg(const std::string& text);
    void DeleteShortMsgs();
    std::string ShortMsgPath() const;
    std::string ShortMsgDefPath() const;
    // The two-digit code of a certificate type's text, "00" for any other text.
    static std::string CertificateCode(const std::string& type);
    static std::string UseModeText(int mode);
    static std::string UseStateText(int state);

    // One line of nestout.txt; skipped when the file cannot be opened.
    void Log(const std::string& text);

    // The agent's frame, shown and placed by the program that owns it.
    using ShowFrame = std::function<void(bool show)>;
    using PlaceFrame = std::function<void(int x, int y, int width, int height)>;
    void SetFrameHandlers(ShowFrame show, PlaceFrame place) {
        m_showFrame = std::move(show);
        m_placeFrame = std::move(place);
    }

    // The box the route switch shows when the route table will not fit; the program shows it
    // as a message box (text, caption), tests record it.
    using WarningHandler = std::function<void(const std::string&, const std::string&)>;
    void SetWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }

    // Paths of the files of (1).
    std::string SettingsPath() const { return m_strSettingsPath; }
    std::string WinIniPath() const;
    std::string InstallPath() const;
    std::string LogPath() const;

    // The installation's key text of the password store.
    const std::string& KeyText() const { return m_strKeyText; }

    // Members, as the other parts of the agent use them.
    std::string m_strSettingsPath;
    std::string m_strProgramFolder;
    int m_SavedScreen[4] = {0, 0, 0, 0};  // bits per pixel, width, height, frequency
    int m_nScreenProp = 1;
    std::vector<HWND> StartupWindowList;
    std::vector<std::string> m_ProtectedNames;
    DWORD m_dwProcessId = 0;
    int m_nWindowCount = 0;
    int m_nUseMode = 0;
    std::string m_strUserNo;
    std::time_t m_StartTime = 0;
    int m_nClientState = kLocked;
    int m_bExit = 0;
    int m_bLockBar = 0;
    ClientSetting m_ClientSetting;
    unsigned char m_UrlForbid[kUrlForbidSize] = {};
    void* m_pShortMsgDlg = nullptr;
    void* m_pProgressWnd = nullptr;
    int m_nVirtualDesk = 1;
    std::string m_strAdminPswd;  // the stored text (3), at most 127 characters
    int m_bReminder = 1;
    std::uint16_t m_AutoCloseTm = 0;
    CWnd* m_pMainWnd = nullptr;                  // the frame, for its timers and messages
    CClientSocket* m_pDatagramSocket = nullptr;  // owned by the frame
    ClientParts* m_pParts = nullptr;             // the dialogs and services of the later parts
    std::shared_ptr<CDib> m_Capture;
    bool m_bSearching = false;  // a broadcast for the server is unanswered

private:
    void ForEachWindow(int action);
    bool ReadRouteTable(std::vector<unsigned char>& buffer);
    // WriteUrl and the subkey runtime under the product key.
    void WriteProductValues();
    static std::string RegistryFile();
    void LoadInstallSettings();

    std::string m_strKeyText;
    std::string m_strWelcomeSite;
    std::string m_strAgentAddress;
    WarningHandler m_warn;
    ShowFrame m_showFrame;
    PlaceFrame m_placeFrame;
};

// The system-key lock with the Start button hidden, and its removal.
void InstallDesktopHook();
void RemoveDesktopHook();
// Swallows the Windows keys and Escape with Alt or Ctrl, down and up; passes every other key.
LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
