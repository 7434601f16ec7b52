// A card map file as the card programs write it: the 20-byte header with the count at 8, then
// the 22-byte records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline std::string CardMapFile(std::int32_t count,
                               const std::vector<std::pair<std::string, std::string>>& cards) {
    std::string bytes(20, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<char>(static_cast<std::uint32_t>(count) >> (8 * i));
    for (const auto& [card, user] : cards) {
        std::string record(22, '\0');
        record.replace(0, card.size(), card);
        record.replace(11, user.size(), user);
        bytes += record;
    }
    return bytes;
}

inline std::string CardMapFile(const std::vector<std::pair<std::string, std::string>>& cards) {
    return CardMapFile(static_cast<std::int32_t>(cards.size()), cards);
}
