#include "common_members/MemberRecord.h"

#include <stdexcept>

#include "common_fields/RecordFields.h"

MemberRecord MemberRecord::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize)
        throw std::invalid_argument("member record: " + std::to_string(bytes.size()) +
                                    " bytes, not " + std::to_string(kSize));
    MemberRecord record;
    try {
        fields::Read(record, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                     fields::ByteOrder::Intel, fields::TextRule::SlotEnd, "member record");
    } catch (const fields::RecordError& e) {
        throw std::invalid_argument(e.what());
    }
    return record;
}

std::string MemberRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    fields::Write(*this, {reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()});
    return bytes;
}
