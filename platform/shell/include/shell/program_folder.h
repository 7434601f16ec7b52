// Where the installation lives, found from the running executable, and its runtime folder.
#pragma once

#include <string>

namespace shell {

// The folder of the running executable.
std::string ProgramFolder();
// Window endpoints and lock files: NESTIVA_RUNTIME when set, else "Runtime" in the program
// folder. Created when missing; empty when it cannot be.
std::string RuntimeFolder();

}  // namespace shell
