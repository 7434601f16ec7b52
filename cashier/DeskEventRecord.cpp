#include "DeskEventRecord.h"

#include <cstring>
#include <limits>

#include "text/gbk.h"
#include "text/money.h"

namespace {

void PutLittle(unsigned char* at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittle(const unsigned char* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

void PutText(unsigned char* at, std::size_t slot, const std::string& utf8) {
    text::WriteSlot(reinterpret_cast<char*>(at), slot, text::GbkFromUtf8(utf8));
}

// A log written by another program may hold bytes that are no GBK: they are shown as far as
// they read, rather than losing the record.
std::string GetText(const unsigned char* at, std::size_t slot) {
    std::string gbk = text::ReadSlot(reinterpret_cast<const char*>(at), slot);
    while (!gbk.empty()) {
        if (auto utf8 = text::TryUtf8FromGbk(gbk)) return *utf8;
        gbk.pop_back();
    }
    return {};
}

}  // namespace

std::array<unsigned char, DeskEventRecord::kSize> DeskEventRecord::ToBytes() const {
    std::array<unsigned char, kSize> bytes{};
    PutText(bytes.data(), kNumberSlot, UserID);
    std::uint64_t date = 0;
    std::memcpy(&date, &EventTm, sizeof date);
    PutLittle(bytes.data() + 16, date, 8);
    PutLittle(bytes.data() + 24, static_cast<std::uint32_t>(Operation), 4);
    PutLittle(bytes.data() + 32, static_cast<std::uint64_t>(Amount), 8);
    PutText(bytes.data() + 40, kRemarkSlot, Remark);
    return bytes;
}

DeskEventRecord DeskEventRecord::FromBytes(const unsigned char* bytes) {
    DeskEventRecord record;
    record.UserID = GetText(bytes, kNumberSlot);
    const std::uint64_t date = GetLittle(bytes + 16, 8);
    std::memcpy(&record.EventTm, &date, sizeof date);
    record.Operation =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittle(bytes + 24, 4)));
    record.Amount = static_cast<std::int64_t>(GetLittle(bytes + 32, 8));
    record.Remark = GetText(bytes + 40, kRemarkSlot);
    return record;
}

std::vector<DeskEventRecord> ReadDeskEvents(std::string_view bytes) {
    std::vector<DeskEventRecord> records;
    records.reserve(bytes.size() / DeskEventRecord::kSize);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at + DeskEventRecord::kSize <= bytes.size();
         at += DeskEventRecord::kSize)
        records.push_back(DeskEventRecord::FromBytes(data + at));
    return records;
}

const char* DeskEventText(std::int32_t operation) {
    static constexpr const char* kTexts[] = {"",
                                             "开户",
                                             "结帐",
                                             "新建会员",
                                             "会员增加储值金",
                                             "包时间会员延长有效",
                                             "修改会员口令",
                                             "会员提取现金",
                                             "查询会员资料",
                                             "一卡通发行",
                                             "一卡通更改口令",
                                             "一卡通加为会员",
                                             "增加预付款"};
    if (operation < 1 || operation > 12) return "";
    return kTexts[operation];
}

std::string DeskMoneyText(std::int64_t amount) { return text::CurrencyText(amount); }

std::int32_t DeskFen(std::int64_t amount) {
    // Cut toward zero as the text is: 0.299 yuan speaks 29 fen.
    const std::int64_t fen = amount / 100;
    if (fen > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (fen < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(fen);
}
