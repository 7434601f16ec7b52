// The data method of the database objects: one ADO command per call, its text, input parameters
// appended in the order given, run on the caller's connection.
//
// (1) A command is made anew for every call and released when the call returns; nothing is
//     prepared or kept between calls.
// (2) Values travel only as parameters, bound to the `?` placeholders by their position in
//     append order; no value is ever pasted into the text.
// (3) The first failing step ends the method: every later step is skipped and the status of the
//     failing one is what the method returns. Outputs are written only after success.
// (4) A recordset handed to the caller is detached from the connection first.
#pragma once

#include <string>

#include "ADODB.h"
#include "com/ptr.h"

namespace dbframe {

// Whether a scalar read gives zero (or an empty text) for a NULL value, or fails on it.
enum class Null { Maps, Fails };

class DataCommand {
public:
    explicit DataCommand(std::string text);
    DataCommand(const DataCommand&) = delete;
    DataCommand& operator=(const DataCommand&) = delete;

    // Parameters by the argument's type: adBSTR of the given size, adDate 8, adCurrency 8,
    // adInteger 4, adSmallInt 2, adBoolean 2.
    DataCommand& Text(const char* name, BSTR value, long size);
    DataCommand& Date(const char* name, DATE value);
    DataCommand& Money(const char* name, CY value);
    DataCommand& Long(const char* name, LONG value);
    DataCommand& Short(const char* name, SHORT value);
    DataCommand& Bool(const char* name, VARIANT_BOOL value);

    // A further statement on the same command: it binds to the whole collection, so its
    // parameters follow those already appended.
    DataCommand& NextStatement(std::string text);

    // A write: the recordset Execute gives back is released.
    HRESULT Execute(_Connection* connection);
    // A read: the rows, detached, with one reference for the caller. *rows is written only on
    // success.
    HRESULT Open(_Connection* connection, _Recordset** rows);
    // One value of the named column of the first row, converted to the output's type.
    HRESULT Scalar(_Connection* connection, const char* column, Null null, CY* value);
    HRESULT Scalar(_Connection* connection, const char* column, Null null, LONG* value);
    HRESULT Scalar(_Connection* connection, const char* column, Null null, SHORT* value);
    HRESULT Scalar(_Connection* connection, const char* column, Null null, DATE* value);
    HRESULT Scalar(_Connection* connection, const char* column, Null null, BSTR* value);
    // As Scalar with Null::Maps, but a result without a current row also gives 0 (the largest
    // number in use of an empty table).
    HRESULT ScalarOrZero(_Connection* connection, const char* column, LONG* value);

    HRESULT Status() const { return status_; }
    const std::string& CommandText() const { return text_; }

protected:
    void AppendText(const std::string& more) { text_ += more; }
    void Append(const char* name, long type, long size, VARIANT& value);

private:
    HRESULT Run(_Connection* connection, com::ComPtr<_Recordset>& rows);
    HRESULT ReadValue(_Connection* connection, const char* column, Null null, VARTYPE type,
                      VARIANT* value, bool zeroWithoutRow = false);

    com::ComPtr<_Command> command_;
    std::string text_;
    HRESULT status_ = S_OK;
};

// Fills *rows through a DataCommand, first setting it to null as most recordset methods do;
// the methods that leave the caller's variable untouched until success call Open directly.
HRESULT OpenClearingFirst(DataCommand& command, _Connection* connection, _Recordset** rows);

}  // namespace dbframe
