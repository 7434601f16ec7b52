// A test case's own registry with Pellorin registered in it, and its own settings file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PellorinPtr.h"

class PellorinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Created as the desk creates it: by class identifier for IUnknown, then Ibus_GCard.
    Ibus_GCardPtr NewGCard();
    // One key of section [GCard] of the settings file, written as the installation writes it.
    void WriteSetting(const char* key, const char* value);
    // The settings file replaced by these bytes.
    void WriteSettingsFile(const std::string& bytes);

    std::filesystem::path folder_;
    std::string settingsPath_;
};
