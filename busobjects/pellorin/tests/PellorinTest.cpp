#include "PellorinTest.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "com/activation.h"
#include "profile/private_profile.h"
#include "registry/registry.h"

namespace fs = std::filesystem;

void PellorinTest::SetUp() {
    folder_ = fs::temp_directory_path() /
              ("pellorin-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    registry::SetPath((folder_ / "registry.dat").string());
    settingsPath_ = (folder_ / "gcard.cfg").string();
    setenv("NESTIVA_GCARD_SETTINGS", settingsPath_.c_str(), 1);

    void* module = dlopen(PELLORIN_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK) << registry::LastError();
    dlclose(module);  // activation loads it again and keeps it
}

void PellorinTest::TearDown() {
    com::ResetActivationCache();
    unsetenv("NESTIVA_GCARD_SETTINGS");
    registry::SetPath("");
    fs::remove_all(folder_);
}

Ibus_GCardPtr PellorinTest::NewGCard() {
    Ibus_GCardPtr gcard;
    EXPECT_EQ(com::CreateInstance(CLSID_bus_GCard, gcard), S_OK);
    return gcard;
}

void PellorinTest::WriteSetting(const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileString("GCard", key, value, settingsPath_.c_str()));
}

void PellorinTest::WriteSettingsFile(const std::string& bytes) {
    std::ofstream(settingsPath_, std::ios::binary | std::ios::trunc) << bytes;
}
