// The lock notice to a client PC and the monitor's bodies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Connects to port `port` of the address (first octet in the high byte) within 3,000 ms and
// sends the 168-byte notice (code 51) within 1,000 ms. 0 when sent; otherwise posts
// WM_CLIENTUNREACHABLE (wParam the address in network order) to the window, when one is given,
// and returns 1 (no connection) or the socket error.
int NotifyClient(std::uint32_t address, std::uintptr_t window, unsigned port);
// The same on a thread of its own; nothing waits for it.
void StartNotifyClientThread(std::uint32_t address, std::uintptr_t window, unsigned port);

// The monitor is unset when its address is empty or 0.0.0.0.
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
std::array<unsigned char, 152> EncodeRegisterInfoGASoft(const RegisterInfoGASoft& info);
// Code 49: the machine's address text (17 bytes).
std::array<unsigned char, 17> EncodeMachineLock(const std::string& ipText);
// Code 50: the address text (21 bytes) and the occupant's number (15 bytes).
std::array<unsigned char, 36> EncodeMachineLockUser(const std::string& ipText,
                                                    const std::string& userID);
