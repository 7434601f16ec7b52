/*
 * Builds the stock steps that WriteThenStock runs once a goods row is written: a relative change,
 * nothing at all, or a check that a storage row exists.
 */
#include "StockKeeping.h"

#include "ADODB.h"

namespace feldspin {

HRESULT EnsureStorageRow(Ibus_StorageO* storage, BSTR name, _Connection* connection) {
    com::ComPtr<_Recordset> rows;
    HRESULT status = storage->ListByCommodityName(name, connection, rows.Out());
    if (FAILED(status)) return status;
    if (!rows) return E_POINTER;
    LONG count = 0;
    status = rows->get_RecordCount(&count);
    if (FAILED(status)) return status;
    if (count != 0) return S_OK;
    return busframe::Outcome(storage->Add(name, 0, connection));
}

StockStep MoveStock(BSTR name, LONG amount, _Connection* connection) {
    // Only the pointers are captured, so the name and connection must outlive the step.
    return [=](Ibus_StorageO* storage) {
        return storage->ModifyQuantityByCommodityName(name, amount, connection);
    };
}

StockStep KeepStock() {
    return [](Ibus_StorageO*) { return S_OK; };
}

}  // namespace feldspin
