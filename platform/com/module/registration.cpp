// The registration scripts of a module's classes and of its type library.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "com/activation.h"
#include "com/dispatch.h"
#include "com/module.h"
#include "registry/registry.h"

namespace com {
namespace {

// A key under HKEY_CLASSES_ROOT with its default text and, optionally, one named text.
HRESULT WriteKey(const std::string& path, const std::string* value, const char* name = nullptr,
                 const std::string* named = nullptr) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    LONG status = ERROR_SUCCESS;
    auto set = [&](const char* valueName, const std::string& text) {
        if (status == ERROR_SUCCESS)
            status = RegSetValueEx(key, valueName, 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1));
    };
    if (value) set("", *value);
    if (name && named) set(name, *named);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

void RemoveTree(const std::string& path) { RegDeleteTree(HKEY_CLASSES_ROOT, path.c_str()); }

std::string Folder(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string ModulePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

HRESULT RegisterClass(const TypeLibInfo& library, const CoClassInfo& info, bool registering) {
    const std::string base = std::string(library.name) + "." + info.registeredName;
    const std::string versioned = base + ".1";
    const std::string clsid = GuidToString(*info.clsid);
    const std::string classKey = "CLSID\\" + clsid;
    if (!registering) {
        RemoveTree(versioned);
        RemoveTree(base);
        RemoveTree(classKey);  // the CLSID key itself stays
        return S_OK;
    }
    const std::string description = info.description;
    const std::string libid = GuidToString(*library.libid);
    const std::string path = ModulePath();
    const std::string apartment = "Apartment";
    const std::string empty;
    HRESULT hr = S_OK;
    auto step = [&](HRESULT r) {
        if (SUCCEEDED(hr)) hr = r;
    };
    step(WriteKey(versioned, &description));
    step(WriteKey(versioned + "\\CLSID", &clsid));
    step(WriteKey(base, &description));
    step(WriteKey(base + "\\CLSID", &clsid));
    step(WriteKey(base + "\\CurVer", &versioned));
    step(WriteKey(classKey, &description));
    step(WriteKey(classKey + "\\ProgID", &versioned));
    step(WriteKey(classKey + "\\VersionIndependentProgID", &base));
    step(WriteKey(classKey + "\\Programmable", nullptr));
    step(WriteKey(classKey + "\\InprocServer32", &path, "ThreadingModel", &apartment));
    step(WriteKey(classKey + "\\TypeLib", &libid));
    return hr;
}

HRESULT RegisterTypeLib(const TypeLibInfo& library, bool registering) {
    const std::string libid = GuidToString(*library.libid);
    const std::string version =
        std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
    const std::string libraryKey = "TypeLib\\" + libid;
    const std::string versionKey = libraryKey + "\\" + version;
    if (!registering) {
        RemoveTree(versionKey);
        // The library's key goes when no other version is left under it.
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            char name[256];
            DWORD size = sizeof name;
            bool more = RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) ==
                        ERROR_SUCCESS;
            RegCloseKey(key);
            if (!more) RemoveTree(libraryKey);
        }
        for (std::size_t i = 0; i < library.interfaceCount; ++i)
            RemoveTree("Interface\\" + GuidToString(*library.interfaces[i]->iid));
        return S_OK;
    }
    const std::string description = library.description;
    const std::string path = ModulePath();
    const std::string folder = Folder(path);
    const std::string flags = "0";
    HRESULT hr = S_OK;
    auto step = [&](HRESULT r) {
        if (SUCCEEDED(hr)) hr = r;
    };
    step(WriteKey(versionKey, &description));
    step(WriteKey(versionKey + "\\0\\linux", &path));
    step(WriteKey(versionKey + "\\FLAGS", &flags));
    step(WriteKey(versionKey + "\\HELPDIR", &folder));
    // Dual interfaces are marshalled by their type library.
    const std::string typeLibMarshaler = "{00020424-0000-0000-C000-000000000046}";
    for (std::size_t i = 0; i < library.interfaceCount; ++i) {
        const InterfaceInfo& itf = *library.interfaces[i];
        const std::string key = "Interface\\" + GuidToString(*itf.iid);
        const std::string name = itf.name;
        step(WriteKey(key, &name));
        step(WriteKey(key + "\\ProxyStubClsid32", &typeLibMarshaler));
        step(WriteKey(key + "\\TypeLib", &libid, "Version", &version));
    }
    return hr == S_OK ? S_OK : TYPE_E_REGISTRYACCESS;
}

}  // namespace com
