/*
 * Runs one ADO command that is built up in steps. The constructor creates the command object, the
 * typed parameter methods funnel into Append, and Execute, Open and the scalar reads all go
 * through Run, which hands over the text and the connection. status_ links the steps: the
 * parameter methods return the object and not a result, so a failure inside a chain is held there
 * until the final call reports it. The scalar reads share ReadValue, which detaches the rows,
 * finds the column and converts its value.
 */
#include "dbframe/DataCommand.h"

#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace dbframe {

// COM must already be initialized on the calling thread. If creation fails, the failed status
// keeps Append and Run from touching the null command_.
DataCommand::DataCommand(std::string text) : text_(std::move(text)) {
    status_ =
        CoCreateInstance(CLSID_Command, nullptr, CLSCTX_ALL, IID__Command, command_.OutVoid());
}

void DataCommand::Append(const char* name, long type, long size, VARIANT& value) {
    if (FAILED(status_)) return;
    com::Bstr label(name);
    com::ComPtr<_Parameter> parameter;
    status_ = command_->CreateParameter(label, type, adParamInput, size, value, parameter.Out());
    if (FAILED(status_)) return;
    com::ComPtr<Parameters> parameters;
    status_ = command_->get_Parameters(parameters.Out());
    // CreateParameter only builds the object; the command does not use it until it is in this
    // collection.
    if (SUCCEEDED(status_)) status_ = parameters->Append(parameter.get());
}

DataCommand& DataCommand::Text(const char* name, BSTR value, long size) {
    com::Variant v;
    v.vt = VT_BSTR;
    // A null text binds as an empty one, never as NULL.
    v.bstrVal = SysAllocStringLen(value, SysStringLen(value));
    // SysStringLen gives 0 for null, so even a null value yields an allocated empty string, and a
    // null result can only mean lack of memory. An earlier failure keeps its own code.
    if (!v.bstrVal) {
        if (SUCCEEDED(status_)) status_ = E_OUTOFMEMORY;
        return *this;
    }
    Append(name, adBSTR, size, v);
    return *this;
}

DataCommand& DataCommand::Date(const char* name, DATE value) {
    com::Variant v = com::Variant::FromDate(value);
    Append(name, adDate, 8, v);
    return *this;
}

DataCommand& DataCommand::Money(const char* name, CY value) {
    com::Variant v = com::Variant::FromCy(value);
    Append(name, adCurrency, 8, v);
    return *this;
}

DataCommand& DataCommand::Long(const char* name, LONG value) {
    com::Variant v = com::Variant::FromI4(value);
    Append(name, adInteger, 4, v);
    return *this;
}

DataCommand& DataCommand::Short(const char* name, SHORT value) {
    com::Variant v = com::Variant::FromI2(value);
    Append(name, adSmallInt, 2, v);
    return *this;
}

DataCommand& DataCommand::Bool(const char* name, VARIANT_BOOL value) {
    com::Variant v;
    v.vt = VT_BOOL;
    v.boolVal = value;  // as given
    Append(name, adBoolean, 2, v);
    return *this;
}

// Replaces only the text. A failed status_ survives, so after a failed first statement Run returns
// before the second one is sent.
DataCommand& DataCommand::NextStatement(std::string text) {
    text_ = std::move(text);
    return *this;
}

HRESULT DataCommand::Run(_Connection* connection, com::ComPtr<_Recordset>& rows) {
    if (FAILED(status_)) return status_;
    if (!connection) return status_ = E_POINTER;
    com::Bstr text(text_);
    // The text is handed over only now, so everything added to text_ since construction is
    // included.
    status_ = command_->put_CommandText(text);
    if (SUCCEEDED(status_)) status_ = command_->put_CommandType(adCmdText);
    // Passing the connection object by reference makes the command work on the caller's open
    // connection; a connection string in its place would open a new one.
    if (SUCCEEDED(status_)) status_ = command_->putref_ActiveConnection(connection);
    if (SUCCEEDED(status_)) {
        // ADO takes this VARIANT as an omitted argument and uses the values in the Parameters
        // collection.
        com::Variant none;
        none.vt = VT_ERROR;
        none.scode = DISP_E_PARAMNOTFOUND;  // no parameter array
        status_ = command_->Execute(nullptr, none, adCmdText, rows.Out());
    }
    return status_;
}

// The number of affected rows is not asked for, so an UPDATE or DELETE that matches no row also
// returns success.
HRESULT DataCommand::Execute(_Connection* connection) {
    com::ComPtr<_Recordset> rows;
    return Run(connection, rows);
}

HRESULT DataCommand::Open(_Connection* connection, _Recordset** rows) {
    // Checked before Run, so a call without an output never reaches the database.
    if (!rows) return status_ = E_POINTER;
    com::ComPtr<_Recordset> result;
    if (FAILED(Run(connection, result))) return status_;
    if (!result) return status_ = E_FAIL;
    // ADO disconnects an open recordset only when its cursor is on the client side. If this step
    // fails, the local pointer still holds the rows and *rows stays as it was.
    status_ = result->putref_ActiveConnection(nullptr);
    if (FAILED(status_)) return status_;
    *rows = result.Detach();
    return S_OK;
}

// The old pointer is overwritten, not released, so the caller's variable must not hold a
// reference. After a failure the caller finds null there, even when the command had already failed
// before this call.
HRESULT OpenClearingFirst(DataCommand& command, _Connection* connection, _Recordset** rows) {
    if (!rows) return E_POINTER;
    *rows = nullptr;
    return command.Open(connection, rows);
}

namespace {

// Zero of the output's type: 0, or an empty text.
HRESULT ZeroOf(VARTYPE type, VARIANT* value) {
    VariantInit(value);
    // Converting the integer 0 to a text would give "0", so the empty text needs its own branch;
    // for the number and date types the conversion below gives 0 or 0.0.
    if (type == VT_BSTR) {
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(u"");
        return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    com::Variant zero = com::Variant::FromI4(0);
    return VariantChangeType(value, &zero, 0, type);
}

}  // namespace

HRESULT DataCommand::ReadValue(_Connection* connection, const char* column, Null null, VARTYPE type,
                               VARIANT* value, bool zeroWithoutRow) {
    com::ComPtr<_Recordset> rows;
    if (FAILED(Run(connection, rows))) return status_;
    if (!rows) return status_ = E_FAIL;
    status_ = rows->putref_ActiveConnection(nullptr);
    if (FAILED(status_)) return status_;
    // Max over an empty table gives one row holding NULL, which passes this block and is mapped
    // further down. A plain SELECT that matches nothing gives no row at all and ends here.
    if (zeroWithoutRow) {
        VARIANT_BOOL bof = VARIANT_FALSE, eof = VARIANT_FALSE;
        status_ = rows->get_BOF(&bof);
        if (SUCCEEDED(status_)) status_ = rows->get_EOF(&eof);
        if (FAILED(status_)) return status_;
        if (bof || eof) return status_ = ZeroOf(type, value);
    }
    com::ComPtr<Fields> fields;
    status_ = rows->get_Fields(fields.Out());
    if (FAILED(status_)) return status_;
    com::ComPtr<Field> field;
    com::Variant name = com::Variant::FromUtf8(column);
    status_ = fields->get_Item(name, field.Out());
    if (FAILED(status_)) return status_;
    com::Variant raw;
    status_ = field->get_Value(raw.Out());  // fails when there is no current row
    if (FAILED(status_)) return status_;
    // With Null::Fails a NULL goes on to VariantChangeType, which cannot convert it and returns a
    // type mismatch.
    if (raw.vt == VT_NULL && null == Null::Maps) return status_ = ZeroOf(type, value);
    // A value too large for the output fails and is not cut: 40000 read into a SHORT gives an
    // overflow error.
    return status_ = VariantChangeType(value, &raw, 0, type);
}

// Like the other overloads, converts into a local VARIANT and writes *value last, so a failure
// leaves the caller's variable unchanged.
HRESULT DataCommand::Scalar(_Connection* connection, const char* column, Null null, CY* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, null, VT_CY, v.Out()))) return status_;
    *value = v.cyVal;
    return S_OK;
}

HRESULT DataCommand::Scalar(_Connection* connection, const char* column, Null null, LONG* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, null, VT_I4, v.Out()))) return status_;
    *value = v.lVal;
    return S_OK;
}

HRESULT DataCommand::Scalar(_Connection* connection, const char* column, Null null, SHORT* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, null, VT_I2, v.Out()))) return status_;
    *value = v.iVal;
    return S_OK;
}

HRESULT DataCommand::Scalar(_Connection* connection, const char* column, Null null, DATE* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, null, VT_DATE, v.Out()))) return status_;
    *value = v.date;
    return S_OK;
}

// The string is handed over, not copied. The caller frees it with SysFreeString, also when it is
// the empty text that stands for NULL.
HRESULT DataCommand::Scalar(_Connection* connection, const char* column, Null null, BSTR* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, null, VT_BSTR, v.Out()))) return status_;
    *value = v.bstrVal;
    VariantInit(&v);  // the text now belongs to the caller
    return S_OK;
}

HRESULT DataCommand::ScalarOrZero(_Connection* connection, const char* column, LONG* value) {
    if (!value) return status_ = E_POINTER;
    com::Variant v;
    if (FAILED(ReadValue(connection, column, Null::Maps, VT_I4, v.Out(), true))) return status_;
    *value = v.lVal;
    return S_OK;
}

}  // namespace dbframe
