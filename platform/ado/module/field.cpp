/*
 * Fields are created on demand by the Fields collection and hold no data. Name, type and value are
 * read from the recordset's rows at each call, so a Field kept across moves shows the new current
 * row, and one kept past Close reports a closed object.
 */
#include "field.h"

#include "ado_status.h"
#include "com/bstr.h"
#include "recordset.h"
#include "variant_values.h"

namespace ado {

HRESULT CField::Create(CRecordset* recordset, std::size_t column, Field** field) {
    com::ComPtr<CField> made(new CField());
    made->recordset_ = recordset;
    // recordset_ is a plain pointer; this reference is what keeps it valid for as long as the
    // field lives.
    made->keepAlive_ = recordset;
    made->column_ = column;
    *field = made.Detach();
    return S_OK;
}

HRESULT CField::get_Name(BSTR* name) {
    if (!name) return E_POINTER;
    const ResultSet* rows = recordset_->Rows();
    if (!rows) return ADO_E_OBJECTCLOSED;
    *name = com::BstrFromUtf8(rows->columns[column_].name);
    return S_OK;
}

HRESULT CField::get_Type(LONG* type) {
    if (!type) return E_POINTER;
    const ResultSet* rows = recordset_->Rows();
    if (!rows) return ADO_E_OBJECTCLOSED;
    *type = static_cast<LONG>(rows->columns[column_].type);
    return S_OK;
}

HRESULT CField::get_Value(VARIANT* value) {
    if (!value) return E_POINTER;
    const ResultSet* rows = recordset_->Rows();
    if (!rows) return ADO_E_OBJECTCLOSED;
    // Must precede CurrentRow(), whose cast would turn the BOF position -1 into a huge row index.
    if (!recordset_->HasCurrentRow()) return ADO_E_NOCURRENTRECORD;
    return Guarded([&] {
        return VariantFromValue(rows->View(recordset_->CurrentRow(), column_),
                                rows->columns[column_].type, value);
    });
}

}  // namespace ado
