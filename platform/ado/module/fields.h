// The Fields collection of a recordset: its columns, by name or by position.
#pragma once

#include "ADODB.h"
#include "com/object.h"
#include "com/ptr.h"

namespace ado {

class CRecordset;

class CFields final : public com::DualObject<CFields, Fields> {
public:
    static HRESULT Create(CRecordset* recordset, Fields** fields);

    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, Field** field) override;

private:
    CRecordset* recordset_ = nullptr;
    com::ComPtr<_Recordset> keepAlive_;
};

}  // namespace ado
