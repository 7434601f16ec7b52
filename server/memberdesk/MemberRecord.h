// A new member as the new-member dialogs hand it over (248 bytes, texts GBK in NUL-terminated
// slots, the two last bytes zero; the same layout begins the member change-log record). Read
// into UTF-8 fields; written zero-filled, each text cut at a character boundary to its slot.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "com/types.h"

struct MemberRecord {
    static constexpr std::size_t kSize = 248;

    std::string MemberID;         // 0, 13 bytes
    std::string MemberType;       // 13, 17
    std::string Name;             // 30, 31
    std::string CertificateType;  // 61, 3: the two-digit code
    std::string CertificateID;    // 64, 19
    std::string Company;          // 83, 31
    std::string Country;          // 114, 11
    std::string Detail;           // 125, 31
    std::string Pswd;             // 156, 12
    DATE OpenDate = 0;            // 168
    CY Deposit{};                 // 176
    std::string PubTitle;         // 184, 31
    std::string Remark;           // 215, 31

    // A body of another size or a text that is not GBK throws std::invalid_argument.
    static MemberRecord FromBytes(std::string_view bytes);
    std::string ToBytes() const;
};
