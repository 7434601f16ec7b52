// The swipe record the card programs send with their card messages (178 bytes, texts GBK in
// NUL-terminated slots, the status in the machine's order), the user number it gives and the
// verdicts of the two reader-status tables.
//
// (1) A record is taken only whole: a body of another size, a text without its terminator
//     inside its slot, or a text that is not GBK is refused, so nothing half-read reaches the
//     accounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CardRecord {
    static constexpr std::size_t kSize = 178;

    std::string CardNumber;
    std::string CardPassword;
    std::uint8_t CardKind = 0;  // 5 staff card
    std::int32_t ReaderStatus = 0;
    std::string IdentityNumber;
    std::string Name;
    std::string CertificateType;
    std::string CertificateID;
    std::string Company;
    std::string Country;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.CardNumber, 0, 21);
        walk.Text(r.CardPassword, 21, 16);
        walk.Byte(r.CardKind, 37);
        walk.Int32(r.ReaderStatus, 40);
        walk.Text(r.IdentityNumber, 52, 11);
        walk.Text(r.Name, 63, 31);
        walk.Text(r.CertificateType, 94, 3);
        walk.Text(r.CertificateID, 97, 19);
        walk.Text(r.Company, 116, 31);
        walk.Text(r.Country, 147, 31);
    }

    // No value, with the reason in error, for a record that is not whole.
    static std::optional<CardRecord> FromBytes(std::string_view bytes,
                                               std::string* error = nullptr);
    // For the card-program stand-ins of the tests; texts longer than their slot are cut.
    std::string ToBytes() const;

    // The user number of a swipe: the card number's last five characters, "999" before them for
    // a staff card.
    std::string SwipeUserID() const;
    // The user number of an identity card: the identity number, "999" before it for a staff
    // card.
    std::string IdentityUserID() const;
};

inline constexpr std::uint8_t kStaffCardKind = 5;

// A number with "999" anywhere in it is a staff member's.
inline bool IsStaffNumber(std::string_view userID) {
    return userID.find("999") != std::string_view::npos;
}

// What the desk does about a reader status: go on, go on after a warning, or refuse.
struct ReaderVerdict {
    bool refused = false;
    std::string text;     // empty: nothing to show
    std::string caption;  // "卡错误" for refusals
};
// The statuses of a card swipe (message 5158) and of an identity card read (5184).
ReaderVerdict SwipeReaderVerdict(std::int32_t status);
ReaderVerdict IdentityReaderVerdict(std::int32_t status);
