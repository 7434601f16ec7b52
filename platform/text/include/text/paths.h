// The one place where a path written with backslashes becomes a path of this system.
#pragma once

#include <string>
#include <string_view>

namespace text {

// "Database\\MemberInfo.log" -> "Database/MemberInfo.log". The path is UTF-8, where a
// backslash byte is always a backslash (unlike GBK, whose trail bytes may be 0x5C).
std::string PathFromWindows(std::string_view path);

}  // namespace text
