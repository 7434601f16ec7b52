/*
 * Columns are looked up in the recordset on each call, by name through ColumnIndex or by
 * zero-based position, and each hit yields a new Field bound to the recordset and a column number.
 * Nothing is cached, so a closed recordset is noticed at once.
 */
#include "fields.h"

#include "ado_status.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "field.h"
#include "recordset.h"

namespace ado {

HRESULT CFields::Create(CRecordset* recordset, Fields** fields) {
    com::ComPtr<CFields> made(new CFields());
    made->recordset_ = recordset;
    made->keepAlive_ = recordset;
    *fields = made.Detach();
    return S_OK;
}

HRESULT CFields::get_Count(LONG* count) {
    if (!count) return E_POINTER;
    const ResultSet* rows = recordset_->Rows();
    if (!rows) return ADO_E_OBJECTCLOSED;
    *count = static_cast<LONG>(rows->columns.size());
    return S_OK;
}

HRESULT CFields::get_Item(VARIANT index, Field** field) {
    if (!field) return E_POINTER;
    *field = nullptr;
    return Guarded([&]() -> HRESULT {
        const ResultSet* rows = recordset_->Rows();
        if (!rows) return ADO_E_OBJECTCLOSED;
        const VARIANT* key = &index;
        // A caller may pass a variable by reference; one level of that wrapping is removed before
        // the type decides the lookup.
        if (key->vt == (VT_VARIANT | VT_BYREF) && key->pvarVal) key = key->pvarVal;
        // Text is taken as a name, never as a number: "2" looks for a column called 2.
        if (key->vt == VT_BSTR || key->vt == (VT_BSTR | VT_BYREF)) {
            long column = recordset_->ColumnIndex(
                com::View(key->vt == VT_BSTR ? key->bstrVal : *key->pbstrVal));
            if (column < 0) return ADO_E_ITEMNOTFOUND;
            return CField::Create(recordset_, static_cast<std::size_t>(column), field);
        }
        com::Variant position;
        if (FAILED(VariantChangeType(&position, key, 0, VT_I4))) return ADO_E_INVALIDARGUMENT;
        // With three columns, positions 0 to 2 pass; -1 and 3 are reported as not found.
        if (position.lVal < 0 || static_cast<std::size_t>(position.lVal) >= rows->columns.size())
            return ADO_E_ITEMNOTFOUND;
        return CField::Create(recordset_, static_cast<std::size_t>(position.lVal), field);
    });
}

}  // namespace ado
