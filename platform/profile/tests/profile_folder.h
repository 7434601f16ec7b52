// A fresh folder per test, helpers to put and take raw file bytes, and the diagnostics the
// profile calls gave.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base_testing/scratch_folder.h"
#include "profile/private_profile.h"

// Gives a test its own folder and collects the profile diagnostics in messages_. A fixture that
// overrides SetUp must call this one first, because Path needs folder_.
class ProfileFolder : public testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.Path();
        profile::SetProfileDiagnosticHandler(
            [this](const std::string& message) { messages_.push_back(message); });
    }
    // The handler holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { profile::SetProfileDiagnosticHandler(nullptr); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Put(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // when Put returns. Binary mode keeps line ends as given.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Take(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    base_testing::ScratchFolder scratch_{"nestiva-profile"};
    std::filesystem::path folder_;
    std::vector<std::string> messages_;
};
