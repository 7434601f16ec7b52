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

    std::string MemberID;
    std::string MemberType;
    std::string Name;
    std::string CertificateType;  // the two-digit code
    std::string CertificateID;
    std::string Company;
    std::string Country;
    std::string Detail;
    std::string Pswd;
    DATE OpenDate = 0;
    CY Deposit{};
    std::string PubTitle;
    std::string Remark;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 13);
        walk.Text(r.MemberType, 13, 17);
        walk.Text(r.Name, 30, 31);
        walk.Text(r.CertificateType, 61, 3);
        walk.Text(r.CertificateID, 64, 19);
        walk.Text(r.Company, 83, 31);
        walk.Text(r.Country, 114, 11);
        walk.Text(r.Detail, 125, 31);
        walk.Text(r.Pswd, 156, 12);
        walk.Date(r.OpenDate, 168);
        walk.Amount(r.Deposit, 176);
        walk.Text(r.PubTitle, 184, 31);
        walk.Text(r.Remark, 215, 31);
    }

    // A body of another size or a text that is not GBK throws std::invalid_argument.
    static MemberRecord FromBytes(std::string_view bytes);
    std::string ToBytes() const;
};
