// Reading a folder listing: MLSD lines first, the Unix "ls -l" form of LIST as a fallback.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ftp {

struct ListedFile {
    std::string gbkName;
    std::uint64_t size = 0;
};

// Plain files only; folders and links are left out.
std::vector<ListedFile> ParseMlsd(std::string_view listing);
std::vector<ListedFile> ParseUnixList(std::string_view listing);

}  // namespace ftp
