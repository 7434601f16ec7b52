// File-name patterns as Windows matches them: '*' any run, '?' one character, ASCII letters
// compared without case, and "*.*" for every name.
#pragma once

#include <string_view>

namespace ftp {

// Both are UTF-8.
bool MatchesWindowsPattern(std::string_view name, std::string_view pattern);

}  // namespace ftp
