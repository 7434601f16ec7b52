// What the data-access benchmarks share: a scratch folder with a Business database made by
// the database tool's library, and the module registered.
#pragma once

#include <string>

#include "ADODBPtr.h"

namespace bench {

inline constexpr const char* kCashIncomeInsert =
    "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
    "UserType, ResultMoney, FactMoney) VALUES(?,?,?,?,?,?,?,?,?)";

// An empty Business database, as an installation makes it.
void CreateBusinessDatabase(const std::string& path);

// Registers the module in a registry file inside the folder; false when it is not there.
bool RegisterAdoModule(const std::string& folder);

// Loads a module of the build and registers it in the registry RegisterAdoModule chose; false
// when it is not there or refuses.
bool RegisterModule(const char* modulePath);

// "Provider=...;Data Source=...;Jet OLEDB:Database Password="
std::string ConnectionStringFor(const std::string& path);

// The benchmarks run once with syncing off (the layers' own cost) and once at the deployed level.
inline const char* SynchronousPragma(bool full) {
    return full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
}

// A client-side connection to the database, as the server opens its four, at that sync level.
_ConnectionPtr OpenConnection(const std::string& path, bool fullSync);

}  // namespace bench
