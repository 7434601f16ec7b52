// The bodies of the reports to the public-security monitor: the registration (code 48, 152
// bytes) with the record of the user on a machine, and the release of a machine (49, 50). The
// desk's registration dialogs and the network service's user events send the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CServerContext;

// The monitor is unset when its address is empty or 0.0.0.0: nothing is sent then.
bool MonitorAddressSet(const std::string& address);

struct RegisterInfoGASoft {
    std::uint32_t Address = 0;  // first octet in the high byte; travels least significant first
    std::string UserID;
    std::string CertificateType;
    std::string CertificateID;
    std::string Name;
    std::string Company;
    std::string Country;
    std::string Detail;
};
// Zero-filled; each text GBK, cut at a character boundary to its slot less one byte (a text
// without a GBK code goes empty, never as raw UTF-8).
std::array<unsigned char, 152> EncodeRegisterInfoGASoft(const RegisterInfoGASoft& info);

// The report of the user on the machine: a staff user with the installation's staff settings,
// anyone else from the one row of a complete registration. No value when the machine has no
// user, the user's registration is not complete (and it is no staff user), the registration has
// no row or several, or the machine is not in the machine table.
std::optional<RegisterInfoGASoft> RegisterInfoGASoftOf(CServerContext& context,
                                                       const std::string& machineID);

// Code 49: the machine's address text (17 bytes).
std::array<unsigned char, 17> EncodeMachineLock(const std::string& ipText);
// Code 50: the address text (21 bytes) and the occupant's number (15 bytes).
std::array<unsigned char, 36> EncodeMachineLockUser(const std::string& ipText,
                                                    const std::string& userID);
