// The fields of one recordset by name, looked up once; each read converts the value of the
// current record. A field read without a NULL rule takes a NULL for a value that does not
// convert: the read raises com::ComError (DISP_E_TYPEMISMATCH), as does any other value that
// does not convert, and so does a missing field at construction.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"

namespace records {

class RecordFields {
public:
    RecordFields(const _RecordsetPtr& rows, std::initializer_list<const char*> names);

    std::string Text(std::size_t field) const;
    std::string TextOrEmpty(std::size_t field) const;
    LONG Long(std::size_t field) const;
    SHORT Short(std::size_t field) const;
    SHORT ShortOr(std::size_t field, SHORT ifNull) const;
    CY Money(std::size_t field) const;
    CY MoneyOrZero(std::size_t field) const;
    DATE Date(std::size_t field) const;
    // NULL counts as the date 0.
    DATE DateOrZero(std::size_t field) const;
    bool IsNull(std::size_t field) const;

private:
    // VT_NULL when the field is NULL and nullAllowed; else the value as `type`.
    com::Variant Value(std::size_t field, VARTYPE type, bool nullAllowed) const;

    std::vector<FieldPtr> fields_;
};

}  // namespace records
