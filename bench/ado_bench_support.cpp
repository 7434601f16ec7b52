/*
 * Prepares a benchmark's database from file to open connection: the database is created, the
 * module registers itself in a registry file in the scratch folder, and the connection is then
 * made by class id. RegisterAdoModule therefore comes before OpenConnection.
 */
#include "ado_bench_support.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/types.h"
#include "database/database.h"
#include "registry/registry.h"

namespace bench {

void CreateBusinessDatabase(const std::string& path) {
    database::CreateDatabase(database::DatabaseKind::Business, path, "");
}

bool RegisterAdoModule(const std::string& folder) {
    registry::SetPath(folder + "/registry.dat");
    return RegisterModule(ADO_MODULE_PATH);
}

bool RegisterModule(const char* modulePath) {
    // RTLD_NOW resolves the module's symbols while loading, so an unresolved one gives null here
    // and false to the caller.
    void* module = dlopen(modulePath, RTLD_NOW);
    if (!module) return false;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
    return registerServer && registerServer() == S_OK;
}

std::string ConnectionStringFor(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Jet OLEDB:Database Password=";
}

_ConnectionPtr OpenConnection(const std::string& path, bool fullSync) {
    _ConnectionPtr connection;
    com::CreateInstance(CLSID_Connection, connection);
    connection.PutConnectionString(ConnectionStringFor(path));
    connection.PutCursorLocation(adUseClient);
    connection.Open("", "", "", -1);
    _RecordsetPtr pragma;
    connection->Execute(com::Bstr(SynchronousPragma(fullSync)), nullptr, 1, pragma.Out());
    return connection;
}

}  // namespace bench
