// regsvr [--registry FILE] MODULE...     register (each module whole, in one registry rewrite)
// regsvr [--registry FILE] -u MODULE...  unregister
// regsvr [--registry FILE] -l            list the registered classes
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "com/types.h"
#include "registry/registry.h"

namespace {

using RegistrationEntry = HRESULT (*)();

void Usage() {
    std::fprintf(stderr,
                 "usage: regsvr [--registry FILE] MODULE...\n"
                 "       regsvr [--registry FILE] -u MODULE...\n"
                 "       regsvr [--registry FILE] -l\n");
}

// Runs the module's own registration; true when it reports success.
bool RunModule(const std::string& argument, bool unregister) {
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // dlopen searches the library path for a bare name; the module named is the file given.
    std::error_code error;
    std::string path = std::filesystem::absolute(argument, error).lexically_normal().string();
    if (error || !std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "regsvr: %s: no such module file\n", argument.c_str());
        return false;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "regsvr: %s is not a loadable module: %s\n", path.c_str(), dlerror());
        return false;
    }
    auto entry = reinterpret_cast<RegistrationEntry>(dlsym(module, entryName));
    if (!entry) {
        std::fprintf(stderr, "regsvr: %s does not export %s\n", path.c_str(), entryName);
        dlclose(module);
        return false;
    }
    registry::ClearLastError();
    // The module's changes land whole or not at all, whatever frame the module is built on.
    registry::Batch batch;
    HRESULT result = entry();
    if (result >= 0 && batch.Commit() != ERROR_SUCCESS) result = SELFREG_E_CLASS;
    bool succeeded = result >= 0;
    if (!succeeded) {
        std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", entryName, path.c_str(),
                     static_cast<unsigned>(result));
        std::string registryError = registry::LastError();
        if (!registryError.empty()) std::fprintf(stderr, "regsvr: %s\n", registryError.c_str());
    }
    // The module stays loaded: a module may leave threads or handlers behind at exit.
    return succeeded;
}

std::string DefaultText(HKEY key, const std::string& subKey) {
    std::vector<char> text(1024);
    LONG size = static_cast<LONG>(text.size());
    LONG status = RegQueryValue(key, subKey.c_str(), text.data(), &size);
    if (status == ERROR_MORE_DATA) {
        text.resize(static_cast<std::size_t>(size));
        status = RegQueryValue(key, subKey.c_str(), text.data(), &size);
    }
    return status == ERROR_SUCCESS ? std::string(text.data()) : std::string();
}

bool List() {
    HKEY classes;
    LONG status = RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "regsvr: cannot read %s: %s\n", registry::Path().c_str(),
                     registry::LastError().c_str());
        return false;
    }
    std::vector<char> name(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        status =
            RegEnumKeyEx(classes, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) {
            std::fprintf(stderr, "regsvr: cannot list %s: %s\n", registry::Path().c_str(),
                         registry::LastError().c_str());
            RegCloseKey(classes);
            return false;
        }
        std::string clsid = name.data();
        std::printf("%s\t%s\t%s\n", clsid.c_str(), DefaultText(classes, clsid + "\\ProgID").c_str(),
                    DefaultText(classes, clsid + "\\InprocServer32").c_str());
    }
    RegCloseKey(classes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false, list = false;
    std::vector<std::string> modules;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-u") {
            unregister = true;
        } else if (argument == "-l") {
            list = true;
        } else if (argument == "--registry") {
            if (++i == argc) {
                Usage();
                return 2;
            }
            registry::SetPath(argv[i]);
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "regsvr: unknown option %s\n", argument.c_str());
            Usage();
            return 2;
        } else {
            modules.push_back(argument);
        }
    }
    if (list ? unregister || !modules.empty() : modules.empty()) {
        Usage();
        return 2;
    }
    if (list) return List() ? 0 : 1;
    bool allSucceeded = true;
    for (const auto& module : modules) allSucceeded &= RunModule(module, unregister);
    return allSucceeded ? 0 : 1;
}
