// What every Sappeta test stands on: a folder of its own, a registry of its own with the module
// registered by regsvr, so that classes are reached through CoCreateInstance as the programs
// reach them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "com/activation.h"
#include "com/ptr.h"

class SappetaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file path inside the test's folder.
    std::string PathOf(const std::string& name) const;

    template <class Interface>
    com::ComPtr<Interface> Create(REFCLSID clsid) {
        com::ComPtr<Interface> object;
        EXPECT_EQ(com::CreateInstance(clsid, object), S_OK);
        return object;
    }

    std::filesystem::path folder_;
};
