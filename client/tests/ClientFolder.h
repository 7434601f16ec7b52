// A fresh program folder of the client agent per test, with its own registry file and a fixed
// clock, and helpers for raw file bytes and modes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base_testing/scratch_folder.h"
#include "clock/clock.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

class ClientFolder {
public:
    ClientFolder() {
        folder = scratch_.Path();
        // The agent makes its program folder the current one; the test's own comes back.
        workingFolder_ = std::filesystem::current_path();
        registry::SetPath(Path("registry.dat"));
        profile::SetProfileDiagnosticHandler([](const std::string&) {});
    }
    ~ClientFolder() {
        profile::SetProfileDiagnosticHandler(nullptr);
        registry::SetPath("");
        std::error_code ignored;
        std::filesystem::current_path(workingFolder_, ignored);
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Take(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mode_t ModeOf(const std::string& name) const {
        struct stat status {};
        if (::stat(Path(name).c_str(), &status) != 0) return 0;
        return status.st_mode & 07777;
    }

    std::string folder;

private:
    base_testing::ScratchFolder scratch_{"nestiva-client"};
    std::filesystem::path workingFolder_;
};
