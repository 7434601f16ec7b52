#include "common_cards/GCardHolderRecord.h"

#include <stdexcept>

#include "common_fields/RecordFields.h"

namespace {

constexpr const char* kName = "one-card record";

std::span<const unsigned char> BytesOf(std::string_view bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

std::string WrongSize(std::size_t size) {
    return std::string(kName) + " of " + std::to_string(size) + " bytes, not " +
           std::to_string(GCardHolderRecord::kSize);
}

}  // namespace

GCardHolderRecord GCardHolderRecord::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize) throw std::invalid_argument(WrongSize(bytes.size()));
    GCardHolderRecord record;
    try {
        fields::Read(record, BytesOf(bytes), fields::ByteOrder::Intel, fields::TextRule::SlotEnd,
                     kName);
    } catch (const fields::RecordError& e) {
        throw std::invalid_argument(e.what());
    }
    return record;
}

std::optional<GCardHolderRecord> GCardHolderRecord::FromMessage(std::string_view bytes,
                                                                std::string* error) {
    auto refuse = [error](std::string why) -> std::optional<GCardHolderRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() != kSize) return refuse(WrongSize(bytes.size()));
    GCardHolderRecord record;
    try {
        fields::Read(record, BytesOf(bytes), fields::ByteOrder::Intel, fields::TextRule::Terminated,
                     kName);
    } catch (const fields::RecordError& e) {
        return refuse(e.what());
    }
    return record;
}

std::string GCardHolderRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    fields::Write(*this, {reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()});
    return bytes;
}
