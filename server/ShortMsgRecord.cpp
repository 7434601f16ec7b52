#include "ShortMsgRecord.h"

#include <cstdio>
#include <fstream>

#include "common_settings/RecordBytes.h"
#include "text/gbk.h"

ShortMsgRecord::Bytes ShortMsgRecord::Encode() const {
    Bytes bytes{};
    // Texts without a GBK form are left empty rather than refused: a message must never be lost
    // for one unusual character.
    text::WriteSlot(reinterpret_cast<char*>(bytes.data()), 17,
                    text::TryGbkFromUtf8(UserID).value_or(std::string()));
    text::WriteSlot(reinterpret_cast<char*>(bytes.data()) + 17, 31,
                    text::TryGbkFromUtf8(Msg).value_or(std::string()));
    settings::RecordWriter(bytes).Double(48, Tm);
    return bytes;
}

ShortMsgRecord ShortMsgRecord::Decode(const Bytes& bytes) {
    const char* raw = reinterpret_cast<const char*>(bytes.data());
    ShortMsgRecord record;
    record.UserID = text::TryUtf8FromGbk(text::ReadSlot(raw, 17)).value_or(std::string());
    record.Msg = text::TryUtf8FromGbk(text::ReadSlot(raw + 17, 31)).value_or(std::string());
    record.Tm = settings::RecordReader(bytes).Double(48);
    return record;
}

std::vector<ShortMsgRecord> ReadShortMsgFile(const std::string& path) {
    std::vector<ShortMsgRecord> records;
    std::ifstream file(path, std::ios::binary);
    ShortMsgRecord::Bytes bytes{};
    while (file.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        records.push_back(ShortMsgRecord::Decode(bytes));
    return records;
}

bool AppendShortMsgFile(const std::string& path, const std::vector<ShortMsgRecord>& records) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    bool written = true;
    for (const auto& record : records) {
        const auto bytes = record.Encode();
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

bool WriteShortMsgFile(const std::string& path, const std::vector<ShortMsgRecord>& records) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = true;
    for (const auto& record : records) {
        const auto bytes = record.Encode();
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    return std::fclose(file) == 0 && written;
}
