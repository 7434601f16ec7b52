#include "ShortMsgRecord.h"

#include <cstdio>
#include <fstream>

#include "text/gbk.h"

namespace {

std::string GbkOrEmpty(const std::string& utf8) {
    return text::TryGbkFromUtf8(utf8) ? utf8 : std::string();
}

}  // namespace

ShortMsgRecord::Bytes ShortMsgRecord::Encode() const {
    return fields::Encode(ShortMsgRecord{GbkOrEmpty(UserID), GbkOrEmpty(Msg), Tm});
}

ShortMsgRecord ShortMsgRecord::Decode(const Bytes& bytes) {
    ShortMsgRecord record;
    fields::Read(record, bytes, fields::ByteOrder::Intel, fields::TextRule::EmptyIfNotGbk);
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
