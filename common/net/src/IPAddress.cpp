#include "common_net/IPAddress.h"

#include <arpa/inet.h>

#include <cstdlib>

std::uint32_t IPAddrToNum(const std::string& text) {
    if (text.empty()) return 0;
    const std::string cut = text.substr(0, 31);
    std::uint32_t result = 0;
    int shift = 24;
    std::size_t start = 0;
    while (shift >= 0 && start <= cut.size()) {
        const auto dot = cut.find('.', start);
        const std::string part =
            cut.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty()) {  // empty parts are skipped, as a tokenizer skips them
            result |= (static_cast<std::uint32_t>(std::atoi(part.c_str())) & 0xFF) << shift;
            shift -= 8;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return result;
}

std::string NumToIPAddr(std::uint32_t networkOrder) {
    in_addr address{};
    address.s_addr = networkOrder;
    char buffer[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, buffer, sizeof buffer);
    std::string text(buffer);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
