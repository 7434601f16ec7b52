// The registry file's text form: a header line, then one [ROOT\key\path] section per key with
// its values below it. Every key is written, so empty keys survive a round trip.
#pragma once

#include <string>

#include "key_tree.h"

namespace registry {

inline constexpr const char* kRegistryHeader = "Nestiva Registry 1";

std::string FormatRegistryText(const KeyTree& tree);

// False for anything that is not exactly this format; *line is the 1-based line at fault.
bool ParseRegistryText(const std::string& text, KeyTree* tree, int* line, std::string* error);

}  // namespace registry
