// The stock rules of the goods members. Stock is reached only through the library's own storage
// object, created by class identifier like any caller's, and changes only by a relative update
// in the database (never read and written back), so that two programs booking the same good at
// once both count.
//
// (1) The storage object is created together with the member's database object, at the start
//     of the call; a failed creation ends the call before any step.
// (2) The row is written first. A row that was not written moves no stock: the stock changes
//     only as the effect of a recorded sale, purchase or stock-taking, and a caller that sees
//     the failure may book the row again without counting the stock twice.
// (3) A name without a storage row (a good that is not stock-kept) changes nothing, silently.
#pragma once

#include <functional>

#include "Feldspin.h"
#include "busframe/DatabaseCall.h"
#include "com/activation.h"

namespace feldspin {

// Gives `name` a storage row holding 0 when it has none; an existing row keeps its quantity.
// E_POINTER when the storage object hands back no rows.
HRESULT EnsureStorageRow(Ibus_StorageO* storage, BSTR name, _Connection* connection);

using StockStep = std::function<HRESULT(Ibus_StorageO*)>;

// The relative change of a good's stock; a 16-bit quantity arrives widened with its sign.
StockStep MoveStock(BSTR name, LONG amount, _Connection* connection);
// No stock step.
StockStep KeepStock();

// Writes the row through a new object of `clsid`, then takes the stock step on a new storage
// object; both objects are made before either step.
template <class Database>
HRESULT WriteThenStock(REFCLSID clsid, const std::function<HRESULT(Database*)>& write,
                       const StockStep& stock) {
    com::ComPtr<Database> database;
    HRESULT status = com::CreateByClass(clsid, database);
    if (FAILED(status)) return status;
    com::ComPtr<Ibus_StorageO> storage;
    status = com::CreateByClass(CLSID_bus_StorageO, storage);
    if (FAILED(status)) return status;
    status = write(database.get());
    if (FAILED(status)) return status;
    return busframe::Outcome(stock(storage.get()));
}

}  // namespace feldspin
