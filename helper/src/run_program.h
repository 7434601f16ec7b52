// Starting a helper program (nft, systemctl) with an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace nestiva_helper {

// The program's exit status, or -1 when it could not be started; input goes to its stdin.
int RunProgram(const std::vector<std::string>& arguments, const std::string& input = {});

}  // namespace nestiva_helper
