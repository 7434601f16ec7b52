#include "CardRecord.h"

#include <cstring>

#include "text/gbk.h"

namespace {

struct Slot {
    std::size_t at, size;
    std::string CardRecord::*field;
};

constexpr Slot kSlots[] = {
    {0, 21, &CardRecord::CardNumber},      {21, 16, &CardRecord::CardPassword},
    {52, 11, &CardRecord::IdentityNumber}, {63, 31, &CardRecord::Name},
    {94, 3, &CardRecord::CertificateType}, {97, 19, &CardRecord::CertificateID},
    {116, 31, &CardRecord::Company},       {147, 31, &CardRecord::Country},
};

constexpr std::size_t kKindAt = 37;
constexpr std::size_t kStatusAt = 40;

// The last five characters, as the desk shows the number: cutting bytes could split one.
std::string LastFive(const std::string& utf8) {
    std::size_t at = utf8.size();
    for (int characters = 0; at > 0 && characters < 5; ++characters) {
        do --at;
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);
    }
    return utf8.substr(at);
}

}  // namespace

std::optional<CardRecord> CardRecord::FromBytes(std::string_view bytes, std::string* error) {
    auto refuse = [error](std::string why) -> std::optional<CardRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() != kSize)
        return refuse("card record of " + std::to_string(bytes.size()) + " bytes, not " +
                      std::to_string(kSize));
    CardRecord record;
    for (const Slot& slot : kSlots) {
        const std::string_view text = bytes.substr(slot.at, slot.size);
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos)
            return refuse("card record: the text at byte " + std::to_string(slot.at) +
                          " has no terminator");
        auto utf8 = text::TryUtf8FromGbk(text.substr(0, end));
        if (!utf8)
            return refuse("card record: the text at byte " + std::to_string(slot.at) +
                          " is not GBK");
        record.*slot.field = std::move(*utf8);
    }
    record.CardKind = static_cast<std::uint8_t>(bytes[kKindAt]);
    std::memcpy(&record.ReaderStatus, bytes.data() + kStatusAt, sizeof record.ReaderStatus);
    return record;
}

std::string CardRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    for (const Slot& slot : kSlots)
        text::WriteSlot(bytes.data() + slot.at, slot.size, text::GbkFromUtf8(this->*slot.field));
    bytes[kKindAt] = static_cast<char>(CardKind);
    std::memcpy(bytes.data() + kStatusAt, &ReaderStatus, sizeof ReaderStatus);
    return bytes;
}

std::string CardRecord::SwipeUserID() const {
    std::string id = CardKind == kStaffCardKind ? "999" : "";
    id += LastFive(CardNumber);
    return id;
}

std::string CardRecord::IdentityUserID() const {
    std::string id = CardKind == kStaffCardKind ? "999" : "";
    id += IdentityNumber;
    return id;
}

ReaderVerdict SwipeReaderVerdict(std::int32_t status) {
    switch (status) {
        case 0:
            return {false, "刷卡机网络可能不通，请立即检查！", ""};
        case 2:
        case 504:
            return {true, "这张是非法ID卡，不能在网吧使用！", "卡错误"};
        case 505:
            return {true, "ID卡已挂失！", "卡错误"};
        case 506:
            return {true, "ID卡未开通！", "卡错误"};
        case 507:
            return {true, "ID卡已过期！", "卡错误"};
        default:
            return {};
    }
}

ReaderVerdict IdentityReaderVerdict(std::int32_t status) {
    switch (status) {
        case 0:
            return {false, "网络可能不通，请立即检查！", ""};
        case 2:
            return {true, "这张是非法ID卡，不能在网吧使用！", "卡错误"};
        case 3:
            return {true, "ID卡已挂失！", "卡错误"};
        case 4:
            return {true, "ID卡已过期！", "卡错误"};
        default:
            return {};
    }
}
