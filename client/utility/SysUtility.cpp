#include "utility/SysUtility.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "clock/clock.h"
#include "profile/private_profile.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "shell/program_folder.h"
#include "system/customer.h"
#include "system/disk.h"
#include "system/display_modes.h"
#include "system/drive_table.h"
#include "system/ip_helper.h"
#include "system/power.h"
#include "system/recorded_calls.h"
#include "utility/CommandLine.h"

namespace {

constexpr std::size_t kLongestStoredText = 127;
// A table that grows between the size query and the read is read again, this often.
constexpr int kTableReads = 4;

// (1): nothing of a secret's file for the group or others.
void TightenToOwner(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if ((status.st_mode & 077) != 0) ::chmod(path.c_str(), status.st_mode & 07700);
}

// (1) for a settings file not written yet: its first write keeps the mode it is made with.
void CreateOwnerOnly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// A new key text of the installation: nine letters, four digits, two letters.
std::string NewKeyText() {
    std::random_device device;
    std::uniform_int_distribution<int> letter('a', 'z'), digit('0', '9');
    std::string key;
    for (int i = 0; i < 9; ++i) key += static_cast<char>(letter(device));
    for (int i = 0; i < 4; ++i) key += static_cast<char>(digit(device));
    for (int i = 0; i < 2; ++i) key += static_cast<char>(letter(device));
    return key;
}

}  // namespace

CSysUtility::CSysUtility() = default;

std::string CSysUtility::WinIniPath() const { return m_strProgramFolder + "/win.ini"; }
std::string CSysUtility::InstallPath() const { return m_strProgramFolder + "/install.cfg"; }
std::string CSysUtility::LogPath() const { return m_strProgramFolder + "/nestout.txt"; }

BOOL CSysUtility::LoadSettings() {
    if (m_strProgramFolder.empty()) m_strProgramFolder = shell::ProgramFolder();
    while (m_strProgramFolder.size() > 1 && m_strProgramFolder.back() == '/')
        m_strProgramFolder.pop_back();
    m_strSettingsPath = m_strProgramFolder + "/nestiva.cfg";
    // The paths above are absolute: a folder that cannot be entered changes only relative names.
    [[maybe_unused]] const int entered = ::chdir(m_strProgramFolder.c_str());
    for (const std::string& secret :
         {m_strSettingsPath, WinIniPath(), InstallPath(), RegistryFile()})
        TightenToOwner(secret);
    CreateOwnerOnly(m_strSettingsPath);

    m_ProtectedNames = {"\\EXPLORER.EXE", "\\INTERNAT.EXE"};
    const char* file = m_strSettingsPath.c_str();

    ClientSetting::Bytes record{};
    std::optional<ClientSetting> read;
    if (GetPrivateProfileStruct("Config", "ClientSetting", record.data(), record.size(), file))
        read = ClientSetting::Decode(record);
    m_ClientSetting = read ? *read : ClientSetting();
    m_ClientSetting.Server.AdminPswd.clear();
    m_AutoCloseTm =
        static_cast<std::uint16_t>(GetPrivateProfileInt("Config", "AutoCloseTm", 0, file));
    m_nVirtualDesk = GetPrivateProfileInt("Config", "VirtualDesk", 1, file);
    if (!GetPrivateProfileStruct("Config", "UrlForbid", m_UrlForbid, sizeof m_UrlForbid, file))
        std::memset(m_UrlForbid, 0, sizeof m_UrlForbid);
    m_nScreenProp = GetPrivateProfileInt("ScreenProp", "ScreenProp", 1, file);

    m_nUseMode = 0;
    m_strUserNo.clear();
    m_StartTime = 0;
    m_nClientState = kLocked;
    m_strAdminPswd = GetPrivateProfileString("winlog", "elite", "", kLongestStoredText + 1,
                                             WinIniPath().c_str());
    LoadInstallSettings();
    return TRUE;
}

void CSysUtility::LoadInstallSettings() {
    const std::string install = InstallPath();
    m_strKeyText = GetPrivateProfileString("Install", "ClientKeyText", "", 64, install.c_str());
    if (m_strKeyText.empty()) {
        // An installation without one gets its own; the cafe copies it to its other PCs.
        m_strKeyText = NewKeyText();
        profile::ProfileBatch()
            .WriteString("Install", "ClientKeyText", m_strKeyText)
            .Commit(install.c_str(), true);
    }
    m_strAgentAddress = GetPrivateProfileString("Install", "AgentAddress", "", 64, install.c_str());
    m_strWelcomeSite = GetPrivateProfileString("Install", "WelcomeSite", "", 260, install.c_str());
    while (!m_strWelcomeSite.empty() && m_strWelcomeSite.back() == '/') m_strWelcomeSite.pop_back();
}

BOOL CSysUtility::SaveSettings() {
    const ClientSetting::Bytes record = m_ClientSetting.Encode();
    // The copies for the archive program say what the record holds (a text without a GBK
    // form is stored empty there).
    const settings::ClientSetting server =
        ClientSetting::Decode(record).value_or(m_ClientSetting).Server;
    const bool savedSettings =
        profile::ProfileBatch()
            .WriteStruct("Config", "ClientSetting", record.data(), record.size())
            .WriteString("Config", "AutoCloseTm", std::to_string(m_AutoCloseTm))
            .WriteString("Config", "VirtualDesk", std::to_string(m_nVirtualDesk))
            .WriteString("backup", "NetPath", server.ArchivePath)
            .WriteString("backup", "NetShare", server.ArchivePswd)
            .WriteString("backup", "ExceedSize", std::to_string(server.ArchiveDiskSize))
            .Commit(m_strSettingsPath.c_str(), true);

    WriteProductValues();

    const std::string stored = m_strAdminPswd.substr(0, kLongestStoredText);
    const bool savedPassword = profile::ProfileBatch()
                                   .WriteString("winlog", "elite", stored)
                                   .Commit(WinIniPath().c_str(), true);
    return savedSettings && savedPassword;
}

void CSysUtility::Log(const std::string& text) {
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S %m/%d/%y", &local);
    std::FILE* log = std::fopen(LogPath().c_str(), "ab");
    if (!log) return;
    std::fprintf(log, "%s\t%s\n", stamp, text.c_str());
    std::fclose(log);
}

bool CSysUtility::ReadRouteTable(std::vector<unsigned char>& buffer) {
    // The size the table reports, read again while it grows under us.
    ULONG size = 0;
    DWORD result = GetIpForwardTable(nullptr, &size, TRUE);
    for (int read = 0; read < kTableReads && result == ERROR_INSUFFICIENT_BUFFER; ++read) {
        buffer.assign(std::max<ULONG>(size, IpForwardTableSize(0)), 0);
        result =
            GetIpForwardTable(reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer.data()), &size, TRUE);
    }
    if (result == ERROR_NO_DATA) {  // no route at all: nothing to switch
        buffer.assign(IpForwardTableSize(0), 0);
        return true;
    }
    if (result == NO_ERROR) return true;
    if (result == ERROR_INSUFFICIENT_BUFFER && m_warn) {
        char message[256];
        std::snprintf(message, sizeof message, LoadClientString(IDS_ROUTE_CONFLICT).c_str(),
                      static_cast<int>(result));
        m_warn(message, LoadClientString(IDS_CAPTION_WARNING));
    }
    Log("IPHLPAPI: error exec func GetIpForwardTableProc");
    return false;
}

int CSysUtility::SetInternetRoute(BOOL on) {
    std::vector<unsigned char> buffer;
    if (!ReadRouteTable(buffer)) return -2;
    const auto* table = reinterpret_cast<const MIB_IPFORWARDTABLE*>(buffer.data());
    const DWORD count = table->dwNumEntries;
    const DWORD fits =
        static_cast<DWORD>((buffer.size() - sizeof(DWORD)) / sizeof(MIB_IPFORWARDROW));
    for (DWORD i = 0; i < count && i < fits; ++i) {
        MIB_IPFORWARDROW row;
        std::memcpy(&row, reinterpret_cast<const unsigned char*>(table->table) + i * sizeof row,
                    sizeof row);
        const bool defaultRoute = row.dwForwardDest == 0 && row.dwForwardMask == 0;
        if (on ? row.dwForwardDest != 0 : !defaultRoute) continue;
        const MIB_IPFORWARDROW original = row;
        if (DeleteIpForwardEntry(&row) != NO_ERROR) {
            Log(on ? "IPHLPAPI: error exec func DeleteIpForwardEntry"
                   : "IPHLPAPI:error exec func DeleteIpForwardEntry error");
            return -3;
        }
        row.dwForwardMask = on ? 0 : 0xFFFFFFFFu;
        if (SetIpForwardEntry(&row) != NO_ERROR) {
            Log("IPHLPAPI: error exec func SetIpForwardEntry error");
            MIB_IPFORWARDROW restore = original;  // (4)
            SetIpForwardEntry(&restore);
            return -4;
        }
    }
    return 0;
}

BOOL CSysUtility::PowerOff() {
    EnableShutdownPrivilege();
    return ExitWindowsEx(EWX_POWEROFF | EWX_FORCE, 0);
}

BOOL CSysUtility::Restart() {
    EnableShutdownPrivilege();
    return ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0);
}

// The helper empties the customer's folder with the customer's identity and keeps the folder.
void CSysUtility::CleanTemp() { pcsystem::EmptyCustomerFolder(pcsystem::CustomerFolder::Temp); }

void CSysUtility::CleanIECache() {
    pcsystem::EmptyCustomerFolder(pcsystem::CustomerFolder::BrowserCache);
}

void CSysUtility::DeleteTree(const std::string& folder) {
    std::error_code ignored;
    // remove_all removes a link itself, never what it points to.
    std::filesystem::remove_all(folder, ignored);
}

// A program the text names runs as the customer with the text's arguments (split as a Windows
// command line); anything else (a document, an address) is opened for the customer by the
// desktop's opener. Never through a shell.
void CSysUtility::RunProgram(const std::string& command) {
    auto localOf = [](const std::string& path) {
        auto mapped = pcsystem::CurrentDriveTable().LocalPath(path);
        return mapped ? *mapped : path;
    };
    auto isProgram = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
               (status.st_mode & 0111) != 0;
    };
    auto launch = [](std::vector<std::string> arguments) {
        const std::size_t slash = arguments[0].rfind('/');
        pcsystem::LaunchAsCustomer(arguments,
                                   slash == std::string::npos ? "" : arguments[0].substr(0, slash));
    };
    // A whole text that names a file is that file, spaces and all.
    const std::string whole = localOf(command);
    struct stat status {};
    if (isProgram(whole)) return launch({whole});
    if (::stat(whole.c_str(), &status) == 0) {
        pcsystem::LaunchAsCustomer({"xdg-open", whole}, "");
        return;
    }
    std::vector<std::string> arguments = SplitCommandLine(command);
    if (arguments.empty() || arguments[0].empty()) return;
    arguments[0] = localOf(arguments[0]);
    if (isProgram(arguments[0])) return launch(arguments);
    pcsystem::LaunchAsCustomer({"xdg-open", arguments[0]}, "");
}

int CSysUtility::CountWindows() {
    m_nWindowCount = 0;
    EnumWindows(
        [](HWND window, LPARAM self) -> BOOL {
            auto* utility = reinterpret_cast<CSysUtility*>(self);
            if (!IsWindowVisible(window)) return TRUE;
            for (HWND known : utility->StartupWindowList)
                if (known == window) return TRUE;
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != 0 && process != utility->m_dwProcessId) ++utility->m_nWindowCount;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    return m_nWindowCount;
}

ULONGLONG CSysUtility::GetFreeMegabytes() {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpace("C:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters,
                          &totalClusters))
        return 0;
    const ULONGLONG bytes =
        static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector * freeClusters;
    return bytes / 1024 / 1024;
}

void CSysUtility::ShowTaskbar(BOOL hide) { ShowShellWindow("Shell_TrayWnd", hide ? FALSE : TRUE); }

// The agent's own processes are kept from customers by the process table's hidepid and its own
// service user; the registration it needed elsewhere does not exist here.
void CSysUtility::HideProcesses(BOOL) {}

void CSysUtility::RestoreScreen() {
    int saved[4] = {};
    if (GetPrivateProfileStruct("Default", "Screen", saved, sizeof saved,
                                m_strSettingsPath.c_str()) &&
        saved[0] != 0) {
        std::memcpy(m_SavedScreen, saved, sizeof saved);
        ApplyDisplayMode();
        return;
    }
    DEVMODE mode{};
    if (!EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &mode)) return;
    m_SavedScreen[0] = static_cast<int>(mode.dmBitsPerPel);
    m_SavedScreen[1] = static_cast<int>(mode.dmPelsWidth);
    m_SavedScreen[2] = static_cast<int>(mode.dmPelsHeight);
    m_SavedScreen[3] = static_cast<int>(mode.dmDisplayFrequency);
    WritePrivateProfileStruct("Default", "Screen", m_SavedScreen, sizeof m_SavedScreen,
                              m_strSettingsPath.c_str());
}

void CSysUtility::ApplyDisplayMode() {
    DEVMODE current{};
    if (!EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &current)) return;
    if (!m_nScreenProp) return;
    if (static_cast<int>(current.dmBitsPerPel) == m_SavedScreen[0] &&
        static_cast<int>(current.dmPelsWidth) == m_SavedScreen[1] &&
        static_cast<int>(current.dmPelsHeight) == m_SavedScreen[2])
        return;
    DEVMODE wanted{};
    wanted.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    wanted.dmBitsPerPel = static_cast<DWORD>(m_SavedScreen[0]);
    wanted.dmPelsWidth = static_cast<DWORD>(m_SavedScreen[1]);
    wanted.dmPelsHeight = static_cast<DWORD>(m_SavedScreen[2]);
    wanted.dmDisplayFrequency = static_cast<DWORD>(m_SavedScreen[3]);
    if (ChangeDisplaySettingsEx(nullptr, &wanted, nullptr, CDS_UPDATEREGISTRY, nullptr) !=
        DISP_CHANGE_SUCCESSFUL)
        return;
    // The frame covers the new screen again, at the bottom of the stack, shown.
    if ((wanted.dmPelsWidth != current.dmPelsWidth ||
         wanted.dmPelsHeight != current.dmPelsHeight) &&
        m_placeFrame)
        m_placeFrame(-2, -2, GetScreenDeviceCaps(HORZRES) + 5, GetScreenDeviceCaps(VERTRES) - 1);
}

void CSysUtility::ClearSavedScreen() {
    const int zeros[4] = {};
    WritePrivateProfileStruct("Default", "Screen", zeros, sizeof zeros, m_strSettingsPath.c_str());
}

void CSysUtility::SetVirtualDesk(BOOL on) {
    if (m_showFrame) m_showFrame(on != FALSE);
    if (on)
        InstallDesktopHook();
    else
        RemoveDesktopHook();
    EnableShellWindow("Progman", on ? FALSE : TRUE);
}

void CSysUtility::EnableKeyboardDriver() {
    HANDLE device = OpenDevice("\\\\.\\CVXDKEYB");
    if (device == INVALID_HANDLE_VALUE || device == nullptr) return;
    DWORD returned = 0;
    DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &returned, nullptr);
    CloseHandle(device);
}

DWORD CSysUtility::ParseIPAddress(const std::string& text) {
    in_addr address{};
    if (text.empty() || ::inet_pton(AF_INET, text.c_str(), &address) != 1) return 0;
    return ntohl(address.s_addr);
}

std::string CSysUtility::FormatIPAddress(DWORD networkOrder) {
    in_addr address{};
    address.s_addr = networkOrder;
    char dotted[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    std::string result = dotted;
    while (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

std::string CSysUtility::FormatMoney(CY amount) {
    const bool negative = amount.int64 < 0;
    const ULONGLONG magnitude =
        negative ? 0 - static_cast<ULONGLONG>(amount.int64) : static_cast<ULONGLONG>(amount.int64);
    // Cut, not rounded: the third and fourth decimals are dropped.
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative && magnitude / 100 != 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>((magnitude % 10000) / 100));
    return text;
}

std::string CSysUtility::GetSpecialFolder(int folder) {
    char path[260] = {};
    if (!SHGetSpecialFolderPath(nullptr, path, folder, FALSE)) return {};
    return path;
}

BOOL CSysUtility::FileExists(const std::string& path) {
    // A Windows-form path means what the drive table says; a pattern may end it.
    std::string local = path;
    if (auto mapped = pcsystem::CurrentDriveTable().LocalPath(path)) local = *mapped;
    glob_t found{};
    const int result = ::glob(local.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &found);
    const bool any = result == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    return any ? TRUE : FALSE;
}

std::string CSysUtility::WelcomeUrl(const std::string& pageName) const {
    // No site, no page; the name is one path segment, whatever it holds.
    if (m_strWelcomeSite.empty()) return {};
    std::string segment;
    for (unsigned char c : pageName + ".htm") {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            segment += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            segment += escaped;
        }
    }
    return m_strWelcomeSite + "/" + segment;
}

namespace {
HHOOK desktopHook = nullptr;
}  // namespace

void InstallDesktopHook() {
    if (!desktopHook) desktopHook = SetWindowsHookEx(WH_KEYBOARD_LL, KeyboardHookProc, nullptr, 0);
    ShowShellWindow("Button", FALSE);  // the Start button
}

void RemoveDesktopHook() {
    if (desktopHook) UnhookWindowsHookEx(desktopHook);
    desktopHook = nullptr;
    ShowShellWindow("Button", TRUE);
}

LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
    static bool ctrlDown = false;
    if (code == HC_ACTION && lParam != 0) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        constexpr DWORD kControl = 0x11, kLeftControl = 0xA2, kRightControl = 0xA3;
        if (key->vkCode == kControl || key->vkCode == kLeftControl || key->vkCode == kRightControl)
            ctrlDown = down;
        const bool altDown = (key->flags & LLKHF_ALTDOWN) != 0;
        if (key->vkCode == VK_LWIN || key->vkCode == VK_RWIN ||
            (key->vkCode == VK_ESCAPE && (altDown || ctrlDown)))
            return 1;
    }
    return CallNextHookEx(desktopHook, code, wParam, lParam);
}
