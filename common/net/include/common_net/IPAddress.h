// Dotted IPv4 texts and the numbers the packets and window messages carry.
#pragma once

#include <cstdint>
#include <string>

// "192.168.0.10" -> 0xC0A8000A (first part in the most significant byte); "" -> 0.
std::uint32_t IPAddrToNum(const std::string& text);
// From an address in network byte order (htonl of IPAddrToNum's result) to dotted text.
std::string NumToIPAddr(std::uint32_t networkOrder);
