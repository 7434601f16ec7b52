#include "common_cards/CardRecord.h"

#include "common_fields/RecordFields.h"

namespace {

// The last five characters, as the desk shows the number: cutting bytes could split one.
std::string LastFive(const std::string& utf8) {
    std::size_t at = utf8.size();
    for (int characters = 0; at > 0 && characters < 5; ++characters) {
        do --at;
        while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);
    }
    return utf8.substr(at);
}

std::span<const unsigned char> BytesOf(std::string_view bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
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
    try {
        fields::Read(record, BytesOf(bytes), fields::ByteOrder::Intel, fields::TextRule::Terminated,
                     "card record");
    } catch (const fields::RecordError& e) {
        return refuse(e.what());
    }
    return record;
}

std::string CardRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    fields::Write(*this, {reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()});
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
