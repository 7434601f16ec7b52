// The rows of one recordset, read column by column with the automation conversions, so that a
// NULL or a value of the wrong kind is the conversion's failure code and never a made-up value.
#pragma once

#include <string>

#include "Sappeta.h"
#include "com/bstr.h"
#include "com/ptr.h"
#include "com/variant.h"

class Rows {
public:
    // Takes over the reference the caller holds; a null recordset is E_POINTER on first use.
    explicit Rows(_Recordset* rows) : rows_(com::ComPtr<_Recordset>::Attach(rows)) {}

    // S_OK and *atRow false at the end; the failure of the position otherwise.
    HRESULT AtRow(bool& atRow) const;
    HRESULT MoveNext();
    // Calls read() at every row, in the order of the recordset; the first failure ends the walk.
    template <class ReadRow>
    HRESULT ForEach(ReadRow&& read) {
        for (;;) {
            bool atRow = false;
            HRESULT hr = AtRow(atRow);
            if (FAILED(hr) || !atRow) return hr;
            hr = read();
            if (FAILED(hr)) return hr;
            hr = MoveNext();
            if (FAILED(hr)) return hr;
        }
    }

    HRESULT Read(const char* column, VARTYPE type, VARIANT& value) const;
    HRESULT ReadText(const char* column, com::Bstr& value) const;
    // A NULL column reads as the empty text.
    HRESULT ReadTextOrEmpty(const char* column, com::Bstr& value) const;
    HRESULT ReadShort(const char* column, SHORT& value) const;
    HRESULT ReadLong(const char* column, LONG& value) const;
    HRESULT ReadDate(const char* column, DATE& value) const;
    HRESULT ReadMoney(const char* column, CY& value) const;
    HRESULT ReadBool(const char* column, bool& value) const;
    // True when the column holds NULL.
    HRESULT IsNull(const char* column, bool& null) const;

private:
    template <class T>
    HRESULT ReadAs(const char* column, VARTYPE type, T VARIANT::*member, T& value) const;
    HRESULT Raw(const char* column, VARIANT& value) const;

    com::ComPtr<_Recordset> rows_;
};
