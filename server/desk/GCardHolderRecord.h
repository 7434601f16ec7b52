// The one-card holder record the card-reader program sends (352 bytes, texts GBK in
// NUL-terminated slots), read into UTF-8 fields, and written back for the card handlers' own
// records and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "com/types.h"

struct GCardHolderRecord {
    static constexpr std::size_t kSize = 352;

    std::string CardNumber;  // also the member number
    std::uint8_t CardType = 0;
    DATE OpenDate = 0;
    DATE ValidUntil = 0;  // the card is refused after it
    std::string PubCode;
    std::string PubName;
    std::string Name;
    std::string CertificateType;
    std::string CertificateID;
    std::string Company;
    std::string Country;
    std::string Detail;
    DATE Birthday = 0;
    std::string Password;
    std::uint8_t Sex = 0;  // 1 female
    std::string GuardianName;
    std::uint8_t GuardianSex = 0;
    DATE GuardianBirthday = 0;
    std::string GuardianCertificateType;
    std::string GuardianCertificateID;
    std::string GuardianRelation;
    std::string GuardianPhone;

    // A body of another size or a text that is not GBK throws std::invalid_argument.
    static GCardHolderRecord FromBytes(std::string_view bytes);
    // A card program's message: no value, with the reason in error, for a body of another size,
    // a text without its terminator inside its slot or a text that is not GBK.
    static std::optional<GCardHolderRecord> FromMessage(std::string_view bytes,
                                                        std::string* error = nullptr);
    // Texts longer than their slot are cut at a character boundary.
    std::string ToBytes() const;
};
