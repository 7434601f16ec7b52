#include "policy/SecurityPolicy.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "system/backends.h"
#include "system/disk.h"
#include "system/drive_table.h"
#include "system/recorded_calls.h"
#include "utility/SysUtility.h"

namespace {

constexpr const char* kExplorer =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr const char* kWinOldApp =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\WinOldApp";
constexpr const char* kIeRestrictions =
    "Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions";
constexpr const char* kInternetSettings =
    "software\\Policies\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kInfodelivery =
    "software\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\Restrictions";
constexpr const char* kZone3 =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\3";
constexpr const char* kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kWinlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\run";
constexpr const char* kRunServices = "Software\\Microsoft\\Windows\\CurrentVersion\\runservices";
constexpr const char* kSysProtect = "System\\CurrentControlSet\\Services\\VxD\\SysProtect";

const CSecurityPolicy::OptionInfo kOptions[] = {
    {61212, 0, 0x0001, true, true, false},  {61213, 0, 0x0002, true, false, true},
    {61214, 0, 0x0004, true, true, true},   {61215, 0, 0x0008, true, true, false},
    {61216, 0, 0x0010, true, true, true},   {61217, 0, 0x0020, true, false, false},
    {61218, 0, 0x0040, true, true, true},   {61219, 0, 0x0080, true, true, false},
    {61220, 0, 0x0100, true, true, false},  {61221, 0, 0x0200, true, true, false},
    {61222, 0, 0x0400, true, false, false}, {61223, 0, 0x0800, true, true, false},
    {61224, 0, 0x1000, false, true, true},  {61225, 0, 0x2000, true, true, true},
    {61273, 0, 0x4000, true, true, false},  {61226, 1, 0x02, true, true, true},
    {61227, 1, 0x04, true, true, true},     {61228, 1, 0x08, true, true, true},
    {61229, 1, 0x10, true, true, false},    {61230, 1, 0x20, true, true, false},
    {61231, 1, 0x40, true, true, false},    {61232, 2, 0x0001, true, true, true},
    {61233, 2, 0x0002, true, false, true},  {61234, 2, 0x0004, true, false, true},
    {61235, 2, 0x0008, true, false, true},  {61236, 2, 0x0010, true, false, true},
    {61237, 2, 0x0020, true, false, false}, {61238, 2, 0x0040, true, false, true},
    {61239, 2, 0x0400, false, true, true},  {61240, 2, 0x0800, false, true, true},
    {61241, 2, 0x1000, false, true, true},  {61242, 2, 0x2000, false, true, true},
    {61243, 2, 0x4000, true, true, true},
};

// A set option writes 1, a cleared one deletes the value.
void Flag(HKEY root, const char* key, const char* name, bool on) {
    if (on) {
        registry::WriteDword(root, key, name, 1);
        return;
    }
    HKEY handle = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) return;
    RegDeleteValue(handle, name);
    RegCloseKey(handle);
}

void DeleteValue(HKEY root, const char* key, const char* name) { Flag(root, key, name, false); }

// REG_SZ without its terminating NUL in the length, as the agent has always written it.
void WriteText(HKEY root, const char* key, const char* name, const std::string& value) {
    HKEY handle = nullptr;
    if (RegCreateKey(root, key, &handle) != ERROR_SUCCESS) return;
    RegSetValueEx(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                  static_cast<DWORD>(value.size()));
    RegCloseKey(handle);
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

std::string SystemDirectory() {
    char folder[MAX_PATH] = {};
    GetSystemDirectory(folder, sizeof folder);
    return folder;
}

void WriteAutoRun(bool on) {
    if (on) {
        const std::string self = ExecutablePath();
        WriteText(HKEY_LOCAL_MACHINE, kRun, "Nestiva", self);
        WriteText(HKEY_LOCAL_MACHINE, kRun, "Haldwatch", SystemDirectory() + "\\Haldwatch.exe");
        WriteText(HKEY_LOCAL_MACHINE, kRunServices, "Nestiva", self + " -o");
    } else {
        DeleteValue(HKEY_LOCAL_MACHINE, kRun, "Haldwatch");
        DeleteValue(HKEY_LOCAL_MACHINE, kRun, "Nestiva");
        DeleteValue(HKEY_LOCAL_MACHINE, kRunServices, "Nestiva");
    }
}

}  // namespace

CSecurityPolicy& TheSecurityPolicy() {
    static CSecurityPolicy policy;
    return policy;
}

const CSecurityPolicy::OptionInfo* CSecurityPolicy::Options(std::size_t& count) {
    count = std::size(kOptions);
    return kOptions;
}

const CSecurityPolicy::OptionInfo* CSecurityPolicy::FindOption(UINT id) {
    for (const auto& option : kOptions)
        if (option.id == id) return &option;
    return nullptr;
}

void CSecurityPolicy::Load(const std::string& settingsPath) {
    ShellOption read;
    if (!GetPrivateProfileStruct("Security", "ShellOption", &read, sizeof read,
                                 settingsPath.c_str()))
        read = ShellOption{};
    m_ShellOption = read;
}

void CSecurityPolicy::Save(const std::string& settingsPath) const {
    WritePrivateProfileStruct("Security", "ShellOption", &m_ShellOption, sizeof m_ShellOption,
                              settingsPath.c_str());
}

void CSecurityPolicy::SetOption(UINT stringId) {
    if (const OptionInfo* option = FindOption(stringId))
        m_ShellOption.Option[option->word] |= option->bit;
}

bool CSecurityPolicy::NeedReEnable(const std::string& settingsPath) const {
    return GetPrivateProfileInt("Security", "NeedReEnable", 1, settingsPath.c_str()) != 0;
}

void CSecurityPolicy::SetNeedReEnable(bool value, const std::string& settingsPath) const {
    WritePrivateProfileString("Security", "NeedReEnable", value ? "1" : "0", settingsPath.c_str());
}

bool CSecurityPolicy::SystemKeysLocked(const std::string& settingsPath) {
    ShellOption read;
    if (!GetPrivateProfileStruct("Security", "ShellOption", &read, sizeof read,
                                 settingsPath.c_str()))
        read = ShellOption{};
    m_bSystemKeysLocked = (read.Option[2] & 0x1000) != 0;
    return m_bSystemKeysLocked;
}

void CSecurityPolicy::LockSystemKeys(bool lock, bool nt) {
    SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, lock ? TRUE : FALSE, nullptr, 0);
    if (lock) {
        InstallDesktopHook();
    } else if (!nt) {
        RemoveDesktopHook();
    }
}

void CSecurityPolicy::Apply(bool enforce, bool nt) {
    const DWORD zero[4] = {0, 0, 0, 0};
    const DWORD* w = enforce ? m_ShellOption.Option : zero;
    {
        registry::Batch batch;  // one rewrite of the registry file
        const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
        // 1. Explorer.
        Flag(user, kExplorer, "NoDesktop", w[0] & 0x0001);
        if (nt) Flag(user, kExplorer, "NoTrayContextMenu", w[0] & 0x0002);
        Flag(user, kExplorer, "NoSetTaskBar", w[0] & 0x0004);
        Flag(user, kExplorer, "NoMovingBands", w[0] & 0x0008);
        Flag(user, kExplorer, "NoCloseDragDropBands", w[0] & 0x0010);
        if (nt) Flag(user, kExplorer, "NoClose", w[0] & 0x0020);
        Flag(user, kExplorer, "NoRun", w[0] & 0x0040);
        Flag(user, kExplorer, "NoFind", w[0] & 0x0080);
        Flag(user, kExplorer, "NoWindowsUpdate", w[0] & 0x0100);
        Flag(user, kExplorer, "NoLogOff", w[0] & 0x0200);
        if (nt) Flag(user, kExplorer, "NoCommonsGroups", w[0] & 0x0400);
        Flag(user, kExplorer, "NoSetFolders", w[0] & 0x0800);
        Flag(user, kExplorer, "NoViewContextMenu", w[0] & 0x2000);
        Flag(user, kExplorer, "NoTrayContextMenu", w[0] & 0x2000);
        if (!nt) {
            Flag(user, kExplorer, "NoNethood", w[0] & 0x4000);
        } else {
            const DWORD network = (w[0] & 0x4000) ? 1 : 0;
            registry::WriteDword(user, kExplorer, "NoComputersNearMe", network);
            registry::WriteDword(user, kExplorer, "NoEntireNetwork", network);
            Flag(user, kExplorer, "NoControlPanel", w[2] & 0x0040);
        }
        // 2. WinOldApp.
        if (!nt) Flag(user, kWinOldApp, "NoRealMode", w[0] & 0x1000);
        // 3-5. The browser.
        Flag(user, kIeRestrictions, "NoBrowserOptions", w[1] & 0x02);
        Flag(machine, kInternetSettings, "Security_options_edit", w[1] & 0x04);
        Flag(machine, kInternetSettings, "Security_HKLM_only", w[1] & 0x10);
        Flag(machine, kInternetSettings, "Security_zones_map_edit", w[1] & 0x08);
        Flag(machine, kInfodelivery, "NoJITSetup", w[1] & 0x20);
        // 6. Downloads in the Internet zone.
        const std::string hive = (nt ? m_strAdminHive : std::string(".DEFAULT")) + "\\" + kZone3;
        registry::WriteDword(HKEY_USERS, hive, "1803", (w[1] & 0x40) ? 3 : 0);
        // 7. System.
        Flag(user, kSystem, "DisableRegistryTools", w[2] & 0x0001);
        if (nt) {
            Flag(user, kSystem, "DisableChangePassword", w[2] & 0x0002);
            Flag(user, kSystem, "DisableLockWorkstation", w[2] & 0x0004);
            Flag(user, kSystem, "DisableTaskMgr", w[2] & 0x0008);
            Flag(user, kSystem, "DisableCMD", w[2] & 0x0010);
        }
        // 8.
        if (nt) WriteText(machine, kWinlogon, "AutoAdminLogon", (w[2] & 0x0020) ? "1" : "0");
        // 9. Auto-start, only when enforcing.
        if (enforce) WriteAutoRun((w[2] & 0x4000) != 0);
        batch.Commit();
    }
    if (!nt) SetBootKeys((w[2] & 0x2000) ? 0 : 1);
    pcsystem::CurrentLockdownBackend().BrowserPolicy(w[1]);
    if (enforce) pcsystem::CurrentLockdownBackend().AutoStart((w[2] & 0x4000) != 0);
}

void CSecurityPolicy::SetAutoAdminLogon() {
    WriteText(HKEY_LOCAL_MACHINE, kWinlogon, "AutoAdminLogon",
              (m_ShellOption.Option[2] & 0x0020) ? "1" : "0");
}

void CSecurityPolicy::RegisterAutoRun(bool on) {
    {
        registry::Batch batch;
        WriteAutoRun(on);
        batch.Commit();
    }
    pcsystem::CurrentLockdownBackend().AutoStart(on);
}

void CSecurityPolicy::RegisterKeyboardVxD(bool on) {
    if (on) {
        WriteText(HKEY_LOCAL_MACHINE, kSysProtect, "StaticVxD", "cvxdkeyb.vxd");
    } else {
        DeleteValue(HKEY_LOCAL_MACHINE, kSysProtect, "StaticVxD");
    }
}

std::string CSecurityPolicy::RewriteBootKeys(const std::string& text, int value) {
    const std::string key = "BOOTKEYS=";
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasEnd = end != std::string::npos;
        std::string line = text.substr(start, hasEnd ? end - start : std::string::npos);
        std::string upper = line;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (upper.find(key) != std::string::npos) {
            std::string fresh = key + std::to_string(value);
            if (hasEnd && line.size() > key.size() + 1) {
                fresh += ";";
                if (fresh.size() < line.size()) fresh.append(line.size() - fresh.size(), ' ');
                result += text.substr(0, start) + fresh + "\n" + text.substr(end + 1);
            } else if (hasEnd) {
                result += text.substr(0, start) + fresh + "\n" + text.substr(end + 1);
            } else {
                // A last line without its end: only the new value is written over its start.
                std::string rest = fresh.size() < upper.size() ? upper.substr(fresh.size()) : "";
                result += text.substr(0, start) + fresh + rest;
            }
            return result;
        }
        if (!hasEnd) break;
        start = end + 1;
    }
    return text + key + std::to_string(value) + "\n";
}

void CSecurityPolicy::SetBootKeys(int value) {
    // Only a PC that has the file is changed; the kiosk boot loader has no boot keys.
    auto path = pcsystem::CurrentDriveTable().LocalPath("C:\\MSDOS.SYS");
    if (!path) return;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream(*path, std::ios::binary | std::ios::trunc) << RewriteBootKeys(text.str(), value);
}
