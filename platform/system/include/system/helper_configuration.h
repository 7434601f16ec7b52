// The helper's configuration file, also read by the agent for its drive table.
//
//     socket = /run/nestiva/helper.sock
//     service_user = nestiva        # the only peer served (a name or a uid)
//     kiosk_user = kiosk            # the customer (a name or a uid)
//     state_folder = /var/lib/nestiva-helper
//     [Drives]
//     C = /home/kiosk, fixed
//     [Folders]
//     temp = /home/kiosk/Temp
//     browser_cache = /home/kiosk/.cache/chromium
//     browser_policy = /etc/chromium/policies/managed/nestiva.json
//     agent_unit = nestiva.service  # enabled or disabled by the auto-start verb
//     [Test]
//     record_autostart = /tmp/t/autostart.txt  # auto-start requests written here
//     record_power = /tmp/t/power.txt   # power requests are written here, not carried out
//     fail_route_add = 1                # the next n route adds fail with EIO
//
// "#" starts a comment; keys and section names ignore ASCII case.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>

#include "system/customer.h"
#include "system/drive_table.h"

namespace pcsystem {

struct HelperConfiguration {
    std::string socket = "/run/nestiva/helper.sock";
    uid_t serviceUid = 0;
    uid_t kioskUid = 65534;
    gid_t kioskGid = 65534;
    std::string kioskHome;
    std::string stateFolder = "/var/lib/nestiva-helper";
    DriveTable drives;
    std::string tempFolder;
    std::string browserCacheFolder;
    std::string browserPolicy;  // the kiosk browser's managed-policy file
    std::string agentUnit = "nestiva.service";
    std::string recordAutoStart;  // empty: the unit is enabled or disabled
    std::string recordPower;      // empty: power requests go to logind
    std::string recordClock;      // empty: the clock is set
    unsigned failRouteAdd = 0;    // for tests

    std::string FolderOf(CustomerFolder kind) const;
};

// The text's configuration, or none with error set to a line-numbered reason.
std::optional<HelperConfiguration> ParseHelperConfiguration(const std::string& text,
                                                            std::string& error);
std::optional<HelperConfiguration> LoadHelperConfiguration(const std::string& path,
                                                           std::string& error);
// NESTIVA_HELPER_CONFIG, else /etc/nestiva/helper.conf.
std::string DefaultHelperConfigurationPath();

}  // namespace pcsystem
