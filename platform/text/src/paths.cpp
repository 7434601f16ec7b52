/*
 * Rewrites each backslash in a path as a slash and leaves other bytes alone.
 */
#include "text/paths.h"

#include <algorithm>

namespace text {

std::string PathFromWindows(std::string_view path) {
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

}  // namespace text
