// CoCreateInstance of a registered class whose module is loaded, one member call, the release:
// the path every business object takes for each call it makes. And the same after the process's
// class cache has been emptied, in a registry the size of an installed folder's (about 1,000
// keys): the class is looked up in the registry again.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Frametest.h"
#include "com/activation.h"
#include "registry/registry.h"

namespace {

void CreateCallRelease(benchmark::State& state) {
    std::string file = "/tmp/nestiva-bench-registry-" + std::to_string(getpid()) + ".dat";
    registry::SetPath(file);
    using Register = HRESULT (*)();
    void* module = dlopen(FRAMETEST_MODULE_PATH, RTLD_NOW);
    if (!module) {
        state.SkipWithError("test module not found");
        return;
    }
    reinterpret_cast<Register>(dlsym(module, "DllRegisterServer"))();
    for (auto _ : state) {
        ICounter* counter = nullptr;
        CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_ALL, IID_ICounter,
                         reinterpret_cast<void**>(&counter));
        LONG total = 0;
        counter->Add(1, &total);
        counter->Release();
        benchmark::DoNotOptimize(total);
    }
    std::remove(file.c_str());
}
BENCHMARK(CreateCallRelease);

void CreateAfterClassCacheMiss(benchmark::State& state) {
    std::string file = "/tmp/nestiva-bench-registry-miss-" + std::to_string(getpid()) + ".dat";
    registry::SetPath(file);
    using Register = HRESULT (*)();
    void* module = dlopen(FRAMETEST_MODULE_PATH, RTLD_NOW);
    if (!module) {
        state.SkipWithError("test module not found");
        return;
    }
    {
        // Keys as ten modules' registration leaves them: about 1,000 with a value each.
        registry::Batch batch;
        for (int i = 0; i < 1000; ++i)
            registry::WriteString(HKEY_CLASSES_ROOT,
                                  "CLSID\\{8A1C2D3E-" + std::to_string(1000 + i) +
                                      "-4000-8000-000000000000}\\InprocServer32",
                                  "", "/opt/cafe/Module" + std::to_string(i % 10) + ".so");
        batch.Commit();
    }
    reinterpret_cast<Register>(dlsym(module, "DllRegisterServer"))();
    usleep(50 * 1000);  // the file settles, as an installed one has
    for (auto _ : state) {
        com::ResetActivationCache();
        ICounter* counter = nullptr;
        CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_ALL, IID_ICounter,
                         reinterpret_cast<void**>(&counter));
        counter->Release();
    }
    std::remove(file.c_str());
}
BENCHMARK(CreateAfterClassCacheMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
