// Gives each test its own registry file in its own folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base_testing/scratch_folder.h"
#include "registry/registry.h"

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = scratch_.PathOf("registry.dat");
        registry::SetPath(file_);
    }
    void TearDown() override { registry::SetPath(""); }

    std::string FileText() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFileText(const std::string& text) const {
        std::ofstream(file_, std::ios::binary) << text;
    }

    base_testing::ScratchFolder scratch_{"nestiva-registry"};
    std::string folder_ = scratch_.Path();
    std::string file_;
};
