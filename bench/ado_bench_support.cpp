#include "ado_bench_support.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "com/types.h"
#include "database/database.h"
#include "registry/registry.h"

namespace bench {

std::string MakeScratch() {
    std::string pattern = "/tmp/nestiva-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    return pattern;
}

void RemoveScratch(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void CreateBusinessDatabase(const std::string& path) {
    database::CreateDatabase(database::DatabaseKind::Business, path, "");
}

bool RegisterAdoModule(const std::string& folder) {
    registry::SetPath(folder + "/registry.dat");
    void* module = dlopen(ADO_MODULE_PATH, RTLD_NOW);
    if (!module) return false;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
    return registerServer && registerServer() == S_OK;
}

std::string ConnectionStringFor(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Jet OLEDB:Database Password=";
}

}  // namespace bench
