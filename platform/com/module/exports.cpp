// The four exports of a module, its lock count and its cached class factories.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "com/module.h"
#include "registry/registry.h"

namespace com {
namespace {

std::atomic<LONG> lockCount{0};

// One factory per class, made on first request and kept until the module ends. References
// beyond the module's own count as locks, so the module is not unloaded under a holder.
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(const ClassEntry& entry) : entry_(entry) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        LockModule();
        return ++references_;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        UnlockModule();
        return left;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        return entry_.create(outer, iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            LockModule();
        } else {
            UnlockModule();
        }
        return S_OK;
    }

private:
    const ClassEntry& entry_;
    std::atomic<ULONG> references_{1};  // the module's own
};

struct Factories {
    std::mutex mutex;
    std::vector<std::unique_ptr<ClassFactory>> made;
};

Factories& TheFactories() {
    static Factories factories;
    return factories;
}

}  // namespace

void LockModule() { ++lockCount; }
void UnlockModule() { --lockCount; }
LONG ModuleLockCount() { return lockCount.load(); }

}  // namespace com

HRESULT DllCanUnloadNow() { return com::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    const com::ModuleInfo& module = com::ThisModule();
    auto& factories = com::TheFactories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    if (factories.made.empty()) factories.made.resize(module.classes.size());
    for (std::size_t i = 0; i < module.classes.size(); ++i) {
        if (!(*module.classes[i].info->clsid == clsid)) continue;
        auto& factory = factories.made[i];
        if (!factory) {
            factory.reset(new (std::nothrow) com::ClassFactory(module.classes[i]));
            if (!factory) return E_OUTOFMEMORY;
        }
        return factory->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Each runs as one registry batch: a module is registered or unregistered whole, in one rewrite
// of the registry file, or not at all.
HRESULT DllRegisterServer() {
    const com::ModuleInfo& module = com::ThisModule();
    registry::Batch batch;
    for (const auto& entry : module.classes) {
        HRESULT hr = com::RegisterClass(*module.typeLib, *entry.info, true);
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = com::RegisterTypeLib(*module.typeLib, true);
    if (FAILED(hr)) return hr;
    return batch.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT DllUnregisterServer() {
    const com::ModuleInfo& module = com::ThisModule();
    registry::Batch batch;
    for (const auto& entry : module.classes)
        com::RegisterClass(*module.typeLib, *entry.info, false);
    com::RegisterTypeLib(*module.typeLib, false);
    return batch.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}
