#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "registry/winreg.h"
#include "registry_fixture.h"

namespace {

using ModuleRegistrationTest = RegistryFixture;
using Entry = std::int32_t (*)();

std::vector<std::string> SystemModules() {
    std::vector<std::string> modules;
    std::stringstream list(SYSTEM_MODULES);
    for (std::string module; std::getline(list, module, ':');)
        if (!module.empty()) modules.push_back(module);
    return modules;
}

Entry EntryOf(const std::string& module, const char* name) {
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle ? reinterpret_cast<Entry>(dlsym(handle, name)) : nullptr;
}

DWORD RegisteredClasses() {
    HKEY classes;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return 0;
    DWORD count = 0;
    RegQueryInfoKey(classes, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
    RegCloseKey(classes);
    return count;
}

TEST_F(ModuleRegistrationTest, EachModuleRegistersAndUnregistersInOneRewrite) {
    const std::vector<std::string> modules = SystemModules();
    ASSERT_EQ(modules.size(), 10u);
    DWORD classes = 0;
    for (const std::string& module : modules) {
        Entry registerServer = EntryOf(module, "DllRegisterServer");
        ASSERT_NE(registerServer, nullptr) << module;
        const std::uint64_t before = registry::Generation();
        ASSERT_EQ(registerServer(), 0) << module << ": " << registry::LastError();
        EXPECT_EQ(registry::Generation(), before + 1) << module;
        EXPECT_GT(RegisteredClasses(), classes) << module;
        classes = RegisteredClasses();
    }
    for (const std::string& module : modules) {
        const std::uint64_t before = registry::Generation();
        ASSERT_EQ(EntryOf(module, "DllUnregisterServer")(), 0) << module;
        EXPECT_EQ(registry::Generation(), before + 1) << module;
    }
    EXPECT_EQ(RegisteredClasses(), 0u);
}

}  // namespace
