#include "SappetaFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "registry/registry.h"

void SappetaTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests carry '/' in their names.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    folder_ = std::filesystem::temp_directory_path() /
              ("sappeta-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    registry::SetPath((folder_ / "registry.dat").string());
    com::ResetActivationCache();
    const std::string command = std::string(REGSVR_PATH) + " --registry " + registry::Path() + " " +
                                SAPPETA_MODULE_PATH + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void SappetaTest::TearDown() {
    registry::SetPath("");
    std::filesystem::remove_all(folder_);
}

std::string SappetaTest::PathOf(const std::string& name) const { return (folder_ / name).string(); }
