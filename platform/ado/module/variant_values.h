// VARIANTs at the interfaces, engine values inside: the conversions both ways.
#pragma once

#include "ado/result_set.h"
#include "ado/value.h"
#include "com/variant.h"

namespace ado {

// True for the six parameter types the engine binds (adBSTR, adDate, adCurrency, adInteger,
// adSmallInt, adBoolean).
bool IsBindableType(long type);

// The argument converted by the OLE Automation rules to the parameter's type; VT_NULL is
// NULL. A failed conversion (a number out of range, text that is no number) is its status.
HRESULT ValueFromVariant(const VARIANT& variant, long type, Value& value);

// The stored value as Jet hands it out: VT_CY, VT_DATE, VT_BOOL (-1), VT_I4, VT_I2, VT_UI1,
// VT_R8, VT_R4, VT_BSTR, or VT_NULL. `variant` must be empty.
HRESULT VariantFromValue(const ValueView& value, FieldType type, VARIANT* variant);

}  // namespace ado
