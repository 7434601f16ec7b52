#include "MemberLogRecord.h"

#include <bit>
#include <string>
#include <string_view>

#include "com/bstr.h"
#include "text/gbk.h"

namespace harrolet {

static_assert(std::endian::native == std::endian::little,
              "the record is written as its bytes in memory");

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::string GbkWithSubstitutes(std::u16string_view text) {
    if (auto whole = text::TryGbkFromUtf16(text)) return *whole;
    std::string gbk;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        auto one = text::TryGbkFromUtf16(text.substr(i, units));
        gbk += one ? *one : std::string("?");
        i += units;
    }
    return gbk;
}

}  // namespace

MemberLogRecord NewMemberLogRecord(MemberLogType type, BSTR memberId) {
    MemberLogRecord record{};
    record.RecordType = static_cast<std::int32_t>(type);
    SetLogText(record.MemberID, memberId);
    return record;
}

void WriteLogText(char* slot, std::size_t size, BSTR text) {
    std::u16string_view units;
    if (text != nullptr) units = std::u16string_view(text, SysStringLen(text));
    // Only the slot's worth is ever kept, so an overlong argument is not converted whole.
    if (units.size() > size) units = units.substr(0, size);
    text::WriteSlot(slot, size, GbkWithSubstitutes(units));
}

}  // namespace harrolet
