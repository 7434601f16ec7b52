// The security policy of the customer PC: the administrator's restriction options as one
// 16-byte record, applied as the policy values of the registry stand-in, plus the agent's
// auto-start and the system-key lock.
//
// (1) Only the NT branches act: every value is written or deleted exactly as Windows NT would
//     have it; the 9x renames and boot keys are kept for their sequence but touch no file
//     that does not exist here.
// (2) Of the policy values only the browser's act on this PC: the helper rewrites the kiosk
//     browser's managed policy from word 1 whenever the policy is applied (0 when lifted).
// (3) The auto-start values go with the helper's auto-start verb, which enables or disables
//     the agent's unit.
#pragma once

#include <cstdint>
#include <string>

#include "base/win_types.h"

struct ShellOption {
    DWORD Option[4] = {0x3856, 0x0E, 0x7C5F, 0};  // interface, browser, other, unused
};
static_assert(sizeof(ShellOption) == 16);

class CSecurityPolicy {
public:
    ShellOption m_ShellOption;

    // The hive under HKEY_USERS that receives the Internet zone's download value: the
    // administrator account's, named by the installation.
    std::string m_strAdminHive = ".DEFAULT";

    void Load(const std::string& settingsPath);
    void Save(const std::string& settingsPath) const;
    void Apply(bool enforce, bool nt);
    // Sets the bit of the option with that string id; other ids change nothing.
    void SetOption(UINT stringId);
    bool NeedReEnable(const std::string& settingsPath) const;
    void SetNeedReEnable(bool value, const std::string& settingsPath) const;
    bool SystemKeysLocked(const std::string& settingsPath);
    bool SystemKeysAreLocked() const { return m_bSystemKeysLocked; }
    void LockSystemKeys(bool lock, bool nt = true);
    void SetBootKeys(int value);
    void SetAutoAdminLogon();
    void RegisterAutoRun(bool on);
    void RegisterKeyboardVxD(bool on);

    // The options of the page: string id, word, bit, shown on NT, shown on 9x, default check.
    struct OptionInfo {
        UINT id;
        int word;
        DWORD bit;
        bool nt;
        bool nine;
        bool byDefault;
    };
    static const OptionInfo* Options(std::size_t& count);
    static const OptionInfo* FindOption(UINT id);

    // The "BOOTKEYS=" rewrite of an MSDOS.SYS text.
    static std::string RewriteBootKeys(const std::string& text, int value);

private:
    bool m_bSystemKeysLocked = false;
};

// The agent's one security policy, shared by the frame and the settings sheet.
CSecurityPolicy& TheSecurityPolicy();
