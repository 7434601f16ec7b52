// Stand-in: appends "RevTempID <number>" to Namewick.log in the runtime folder.
#include "namewick/namewick.h"

#include <fstream>

#include "shell/program_folder.h"

extern "C" void RevTempID(const char* identityNumber) {
    std::ofstream(shell::RuntimeFolder() + "/Namewick.log", std::ios::app)
        << "RevTempID " << (identityNumber ? identityNumber : "") << "\n";
}
