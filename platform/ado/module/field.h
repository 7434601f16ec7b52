// One column of a recordset; its Value is the column of the recordset's current row.
#pragma once

#include <cstddef>

#include "ADODB.h"
#include "com/object.h"
#include "com/ptr.h"

namespace ado {

class CRecordset;

class CField final : public com::DualObject<CField, Field> {
public:
    static HRESULT Create(CRecordset* recordset, std::size_t column, Field** field);

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_Type(LONG* type) override;
    HRESULT STDMETHODCALLTYPE get_Value(VARIANT* value) override;

private:
    CRecordset* recordset_ = nullptr;
    com::ComPtr<_Recordset> keepAlive_;
    std::size_t column_ = 0;
};

}  // namespace ado
