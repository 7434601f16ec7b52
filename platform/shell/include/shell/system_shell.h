// The real runner. "X.exe" (any case, with or without a folder) runs the executable X of the
// folder given, else of the program folder, found without regard to case; its parameter string
// is its one argument. Anything else is handed to the desktop opener (xdg-open, or the program
// NESTIVA_OPENER names) as one argument. Nothing passes through a shell.
#pragma once

#include <string>

#include "shell/shell_runner.h"

namespace shell {

class SystemShell : public ShellRunner {
public:
    bool Open(const ShellRequest& request) override;

    // The executable a Windows program name stands for; empty when there is none.
    static std::string ResolveProgram(const std::string& windowsName, const std::string& folder);
};

}  // namespace shell
