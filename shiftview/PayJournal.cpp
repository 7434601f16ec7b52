/*
 * Decodes the cash check-out journal and makes the duration text and the item order used to show
 * it. ReadPayData loads the whole file and passes its bytes to PayDataOf, which steps through them
 * one fixed-size record at a time. The small helpers build each date and amount from eight raw
 * bytes. Nothing is kept between calls, so every read reflects the file as it is then.
 */
#include "PayJournal.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "desk/DeskAmounts.h"
#include "text/gbk.h"

namespace {

constexpr std::size_t kUserIDSlot = 24;

std::uint64_t Bits(const char* at) {
    std::uint64_t bits = 0;
    // The last byte goes in first and ends up highest, so the result does not depend on the host's
    // byte order. The unsigned cast stops bytes from 0x80 up from spreading their sign into the
    // higher bits.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(at[i]);
    return bits;
}

DATE DateAt(const char* at) {
    const std::uint64_t bits = Bits(at);
    DATE date;
    std::memcpy(&date, &bits, sizeof date);
    return date;
}

CY MoneyAt(const char* at) { return CY{static_cast<LONGLONG>(Bits(at))}; }

}  // namespace

std::string PayDataFile(const std::string& programFolder) { return programFolder + "/PayData.dat"; }

std::vector<PayDataEntry> PayDataOf(const std::string& bytes) {
    std::vector<PayDataEntry> entries;
    entries.reserve(bytes.size() / kPayDataRecordBytes);
    for (std::size_t at = 0; at + kPayDataRecordBytes <= bytes.size(); at += kPayDataRecordBytes) {
        const char* record = bytes.data() + at;
        PayDataEntry entry;
        const char* end = static_cast<const char*>(std::memchr(record, 0, kUserIDSlot));
        const std::string gbk(record, end != nullptr ? end : record + kUserIDSlot);
        entry.UserID = text::Utf8FromGbk(gbk);
        entry.Begin = DateAt(record + 24);
        entry.End = DateAt(record + 32);
        entry.ComputerConsume = MoneyAt(record + 40);
        entry.ServiceConsume = MoneyAt(record + 48);
        entry.PaymentByCash = MoneyAt(record + 56);
        entry.FactPaymentByCash = MoneyAt(record + 64);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<PayDataEntry> ReadPayData(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return PayDataOf(bytes);
}

std::string FormatDuration(DATE begin, DATE end) {
    const std::int32_t minutes = desk::MinutesBetween(begin, end);
    // Division truncates toward zero: 44 / 60 is 0 and -90 / 60 is -1, so both are written as
    // minutes alone, while 125 gives 2 and 5.
    if (minutes / 60 <= 0) return std::to_string(minutes) + "分钟";
    return std::to_string(minutes / 60) + "小时" + std::to_string(minutes % 60) + "分钟";
}

int ComparePayDataItems(LPARAM first, LPARAM second, LPARAM) { return second < first ? 1 : -1; }
