// Gives each test its own registry file in its own folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "registry/registry.h"

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nestiva-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/registry.dat";
        registry::SetPath(file_);
    }
    void TearDown() override {
        registry::SetPath("");
        std::filesystem::remove_all(folder_);
    }

    std::string FileText() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFileText(const std::string& text) const {
        std::ofstream(file_, std::ios::binary) << text;
    }

    std::string folder_;
    std::string file_;
};
