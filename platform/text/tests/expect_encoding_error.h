// Checks that a conversion throws EncodingError at an offset, saying so in its message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "text/encoding_error.h"

template <typename Convert>
void ExpectEncodingError(Convert convert, std::size_t offset, const std::string& words,
                         const std::string& offsetWords) {
    try {
        convert();
        ADD_FAILURE() << "no error";
    } catch (const text::EncodingError& e) {
        EXPECT_EQ(e.offset(), offset);
        const std::string message = e.what();
        EXPECT_NE(message.find(words), std::string::npos) << message;
        EXPECT_NE(message.find(offsetWords + " " + std::to_string(offset)), std::string::npos)
            << message;
    }
}
