// The commits a database's write-ahead log holds now (the databases run in WAL mode): the
// frames of the current log that end a transaction.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline long WalCommits(const std::string& database) {
    std::ifstream wal(database + "-wal", std::ios::binary);
    unsigned char header[32];
    if (!wal.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    auto big = [](const unsigned char* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t pageSize = big(header + 8);
    std::vector<char> page(pageSize);
    long commits = 0;
    unsigned char frame[24];
    while (wal.read(reinterpret_cast<char*>(frame), sizeof frame) &&
           wal.read(page.data(), pageSize)) {
        if (std::memcmp(frame + 8, header + 16, 8) != 0) break;  // an older log's frames
        if (big(frame + 4) != 0) ++commits;
    }
    return commits;
}

}  // namespace bench
