// Bytes as lowercase hex pairs, as the card program doubles log what they receive.
#pragma once

#include <cstdio>
#include <string>

inline std::string HexText(const std::string& bytes) {
    std::string text;
    char pair[3];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}
