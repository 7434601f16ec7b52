// Desk.cfg in the program folder, the cashier's own settings: [IPAddr] IPAddr the server's
// address (at most 16 characters), [GASoft] IPAddr the monitoring host's (at most 15). A
// missing file or key reads as empty.
#pragma once

#include <string>

namespace desk_cfg {

std::string PathIn(const std::string& programFolder);
std::string ReadServerAddress(const std::string& cfgPath);
bool WriteServerAddress(const std::string& cfgPath, const std::string& address);
std::string ReadMonitorAddress(const std::string& cfgPath);
bool WriteMonitorAddress(const std::string& cfgPath, const std::string& address);

// The address requests leave from: install.cfg [Install] CashierAddress; empty: any.
std::string ReadCashierAddress(const std::string& programFolder);

}  // namespace desk_cfg
