#include "com/activation.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "registry/registry.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

struct GuidHash {
    std::size_t operator()(const GUID& g) const {
        std::uint64_t a, b;
        static_assert(sizeof(GUID) == 16);
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
        return std::hash<std::uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

// What this process has loaded: each module once, and which module serves each class it asked
// for. No factory reference is kept here, so a module's lock count stays its own business. The
// classes are forgotten whenever this process changes the registry, so a class it unregisters is
// not found again.
struct Activation {
    std::mutex mutex;
    std::map<std::string, GetClassObjectFunction> modules;
    std::unordered_map<CLSID, GetClassObjectFunction, GuidHash> classes;
    std::uint64_t generation = ~0ull;

    void Forget() { classes.clear(); }
};

Activation& TheActivation() {
    static Activation* activation = new Activation;  // modules outlive static destruction
    return *activation;
}

HRESULT FindModule(REFCLSID clsid, std::string* path) {
    std::string key = "CLSID\\" + com::GuidToString(clsid) + "\\InprocServer32";
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    char buffer[4096];
    DWORD type = 0;
    DWORD size = sizeof buffer - 1;
    LONG status =
        RegQueryValueEx(handle, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != REG_SZ || size == 0) return REGDB_E_CLASSNOTREG;
    buffer[size] = 0;
    *path = buffer;
    return S_OK;
}

HRESULT LoadModule(Activation& a, const std::string& path, GetClassObjectFunction* entry) {
    auto found = a.modules.find(path);
    if (found != a.modules.end()) {
        *entry = found->second;
        return S_OK;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    auto function = reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
    if (!function) {
        dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    a.modules.emplace(path, function);
    *entry = function;
    return S_OK;
}

HRESULT FindFactory(REFCLSID clsid, IClassFactory** factory) {
    Activation& a = TheActivation();
    std::lock_guard<std::mutex> lock(a.mutex);
    std::uint64_t generation = registry::Generation();
    if (generation != a.generation) {
        a.Forget();
        a.generation = generation;
    }
    GetClassObjectFunction entry = nullptr;
    auto cached = a.classes.find(clsid);
    if (cached != a.classes.end()) {
        entry = cached->second;
    } else {
        std::string path;
        HRESULT hr = FindModule(clsid, &path);
        if (FAILED(hr)) return hr;
        hr = LoadModule(a, path, &entry);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = entry(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory));
    if (FAILED(hr)) {
        *factory = nullptr;
        return hr;
    }
    a.classes.emplace(clsid, entry);
    return S_OK;
}

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
    IClassFactory* factory = nullptr;
    HRESULT hr = FindFactory(clsid, &factory);
    if (FAILED(hr)) return hr;
    hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
    IClassFactory* factory = nullptr;
    HRESULT hr = FindFactory(clsid, &factory);
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

HRESULT OleRun(IUnknown* object) { return object ? S_OK : E_INVALIDARG; }

namespace com {

void ResetActivationCache() {
    Activation& a = TheActivation();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.Forget();
}

}  // namespace com
