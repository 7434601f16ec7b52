#include "MachineLayoutRecord.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "durable/durable_file.h"
#include "text/gbk.h"

namespace {

// Where the fields sit: the layout record has the number first, the default record does not.
struct Offsets {
    std::size_t geometry;
    std::size_t bitmaps;
};
constexpr Offsets kLayoutOffsets{20, 36};
constexpr Offsets kDefaultOffsets{0, 16};

void PutInt(char* bytes, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t GetInt(const char* bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void PutText(char* bytes, std::size_t at, std::size_t slot, const std::string& utf8) {
    text::WriteSlot(bytes + at, slot, text::GbkFromUtf8(utf8));
}

std::optional<std::string> GetText(const char* bytes, std::size_t at, std::size_t slot) {
    return text::TryUtf8FromGbk(text::ReadSlot(bytes + at, slot));
}

template <typename Record>
void PutPlacement(char* bytes, const Record& record, Offsets at) {
    PutInt(bytes, at.geometry, record.X);
    PutInt(bytes, at.geometry + 4, record.Y);
    PutInt(bytes, at.geometry + 8, record.Width);
    PutInt(bytes, at.geometry + 12, record.Height);
    for (std::size_t i = 0; i < record.Bitmaps.size(); ++i)
        PutText(bytes, at.bitmaps + i * MachineLayoutRecord::kPathSlot,
                MachineLayoutRecord::kPathSlot, record.Bitmaps[i]);
}

template <typename Record>
bool GetPlacement(const char* bytes, Record& record, Offsets at) {
    record.X = GetInt(bytes, at.geometry);
    record.Y = GetInt(bytes, at.geometry + 4);
    record.Width = GetInt(bytes, at.geometry + 8);
    record.Height = GetInt(bytes, at.geometry + 12);
    for (std::size_t i = 0; i < record.Bitmaps.size(); ++i) {
        auto path = GetText(bytes, at.bitmaps + i * MachineLayoutRecord::kPathSlot,
                            MachineLayoutRecord::kPathSlot);
        if (!path) return false;
        record.Bitmaps[i] = *path;
    }
    return true;
}

}  // namespace

std::array<char, MachineLayoutRecord::kSize> MachineLayoutRecord::ToBytes() const {
    std::array<char, kSize> bytes{};
    PutText(bytes.data(), 0, kNumberSlot, MachineID);
    PutPlacement(bytes.data(), *this, kLayoutOffsets);
    return bytes;
}

std::optional<MachineLayoutRecord> MachineLayoutRecord::FromBytes(const char* bytes) {
    MachineLayoutRecord record;
    auto number = GetText(bytes, 0, kNumberSlot);
    if (!number || !GetPlacement(bytes, record, kLayoutOffsets)) return std::nullopt;
    record.MachineID = *number;
    return record;
}

std::array<char, MachineDefault::kSize> MachineDefault::ToBytes() const {
    std::array<char, kSize> bytes{};
    PutPlacement(bytes.data(), *this, kDefaultOffsets);
    return bytes;
}

std::optional<MachineDefault> MachineDefault::FromBytes(const char* bytes) {
    MachineDefault record;
    if (!GetPlacement(bytes, record, kDefaultOffsets)) return std::nullopt;
    return record;
}

std::vector<MachineLayoutRecord> ReadClientsFile(const std::string& path) {
    std::vector<MachineLayoutRecord> records;
    std::ifstream file(path, std::ios::binary);
    if (!file) return records;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const std::size_t count = bytes.size() / MachineLayoutRecord::kSize;
    for (std::size_t i = 0; i < count; ++i) {
        auto record = MachineLayoutRecord::FromBytes(bytes.data() + i * MachineLayoutRecord::kSize);
        if (record)
            records.push_back(std::move(*record));
        else
            std::cerr << "diagram: " << path << ": record " << i + 1
                      << " holds a text that is not GBK and is left out\n";
    }
    return records;
}

bool WriteClientsFile(const std::string& path, const std::vector<MachineLayoutRecord>& records,
                      std::string* error) {
    std::string bytes;
    bytes.reserve(records.size() * MachineLayoutRecord::kSize);
    for (const auto& record : records) {
        const auto one = record.ToBytes();
        bytes.append(one.data(), one.size());
    }
    return durable::ReplaceFile(path, bytes, 0644, error);
}
