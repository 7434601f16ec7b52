#include "CardMap.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "text/gbk.h"

namespace {

constexpr std::size_t kHeader = 20;
constexpr std::size_t kRecord = 22;
constexpr std::size_t kSlot = 11;

}  // namespace

bool CardMap::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Clear();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) {
        Clear();
        return false;
    }
    return LoadBytes(bytes);
}

bool CardMap::LoadBytes(std::string_view bytes) {
    Clear();
    if (bytes.size() < kHeader) return false;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
    const auto count = static_cast<std::int32_t>(raw);
    if (count < 0 || (bytes.size() - kHeader) / kRecord < static_cast<std::size_t>(count))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const char* record = bytes.data() + kHeader + static_cast<std::size_t>(i) * kRecord;
        auto card = text::TryUtf8FromGbk(text::ReadSlot(record, kSlot));
        auto user = text::TryUtf8FromGbk(text::ReadSlot(record + kSlot, kSlot));
        // A record whose numbers are no text matches no typed number.
        if (card && user) cards_.emplace(std::move(*card), std::move(*user));
    }
    usable_ = true;
    return true;
}

void CardMap::Clear() {
    cards_.clear();
    usable_ = false;
}

std::optional<std::string> CardMap::UserOf(const std::string& cardNumber) const {
    if (!usable_) return std::nullopt;
    const auto found = cards_.find(cardNumber);
    if (found == cards_.end()) return std::nullopt;
    return found->second;
}
