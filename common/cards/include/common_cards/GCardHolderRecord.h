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

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.CardNumber, 0, 11);
        walk.Byte(r.CardType, 11);
        walk.Date(r.OpenDate, 16);
        walk.Date(r.ValidUntil, 24);
        walk.Text(r.PubCode, 32, 11);
        walk.Text(r.PubName, 43, 31);
        walk.Text(r.Name, 74, 31);
        walk.Text(r.CertificateType, 105, 3);
        walk.Text(r.CertificateID, 108, 19);
        walk.Text(r.Company, 127, 31);
        walk.Text(r.Country, 158, 31);
        walk.Text(r.Detail, 189, 35);
        walk.Date(r.Birthday, 224);
        walk.Text(r.Password, 232, 11);
        walk.Byte(r.Sex, 243);
        walk.Text(r.GuardianName, 244, 31);
        walk.Byte(r.GuardianSex, 275);
        walk.Date(r.GuardianBirthday, 280);
        walk.Text(r.GuardianCertificateType, 288, 3);
        walk.Text(r.GuardianCertificateID, 291, 19);
        walk.Text(r.GuardianRelation, 310, 11);
        walk.Text(r.GuardianPhone, 321, 31);
    }

    // A body of another size or a text that is not GBK throws std::invalid_argument.
    static GCardHolderRecord FromBytes(std::string_view bytes);
    // A card program's message: no value, with the reason in error, for a body of another size,
    // a text without its terminator inside its slot or a text that is not GBK.
    static std::optional<GCardHolderRecord> FromMessage(std::string_view bytes,
                                                        std::string* error = nullptr);
    // Texts longer than their slot are cut at a character boundary.
    std::string ToBytes() const;
};
