// CoCreateInstance of a registered class whose module is loaded, one member call, the release:
// the path every business object takes for each call it makes.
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

}  // namespace

BENCHMARK_MAIN();
