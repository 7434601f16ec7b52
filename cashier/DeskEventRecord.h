// The cashier's operation log: DeskEvent.dat in the program folder, 112-byte records appended
// one after the other with no header, little-endian:
//   0 number char[16], 16 time DATE, 24 operation s32, 28 zero, 32 amount CURRENCY,
//   40 remark char[72].
// Texts are GBK in their slots; in memory they are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The operations the log records.
enum DeskEventCode : std::int32_t {
    DeskOpenAccount = 1,
    DeskCheckOut = 2,
    DeskAddMember = 3,
    DeskAddMemberRsv = 4,
    DeskExtendLimitTm = 5,
    DeskMemberPswd = 6,
    DeskRsvToCash = 7,
    DeskMemberInfo = 8,
    DeskGCardIssue = 9,
    DeskGCardPswd = 10,
    DeskGCardAddMember = 11,
    DeskAddAdvPayment = 12,
};

struct DeskEventRecord {
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kNumberSlot = 16;
    static constexpr std::size_t kRemarkSlot = 72;

    std::string UserID;
    double EventTm = 0.0;
    std::int32_t Operation = 0;
    std::int64_t Amount = 0;  // 1/10,000 of a yuan
    std::string Remark;

    // The texts are cut at a character boundary to their slots; a character without a GBK code
    // throws text::EncodingError.
    std::array<unsigned char, kSize> ToBytes() const;
    // Texts that are no GBK come back as far as they can be read.
    static DeskEventRecord FromBytes(const unsigned char* bytes);
};

// The complete records of a log file's bytes in file order; a partial tail is ignored.
std::vector<DeskEventRecord> ReadDeskEvents(std::string_view bytes);

// The operation's text; empty for a code without one.
const char* DeskEventText(std::int32_t operation);

// The money text of the log and the dialogs: two decimals, the further ones cut.
std::string DeskMoneyText(std::int64_t amount);
// The amount in fen for the voice, cut toward zero: never through a double.
std::int32_t DeskFen(std::int64_t amount);
