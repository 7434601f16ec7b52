/*
 * Runs SQL text with bound parameters on a connection and returns the result as a recordset. The
 * command holds the text, the connection and a parameter collection, and checks the options before
 * handing all three to ExecuteOn. ExecuteOn finds the engine behind the connection, collects the
 * parameter values, runs the statement and wraps the rows. A connection and a text therefore have
 * to be set before Execute, while parameters may be added at any time up to it.
 */
#include "command.h"

#include <new>
#include <vector>

#include "ado/database.h"
#include "ado_status.h"
#include "connection_engine.h"
#include "parameter.h"
#include "parameters.h"
#include "recordset.h"

namespace ado {

namespace {

// Statements are text; tables by name and stored procedures are not offered.
bool IsTextCommand(LONG type) {
    return type == adCmdText || type == adCmdUnknown || type == adCmdUnspecified;
}

// True for an argument the caller left out: Automation passes an omitted optional argument as
// VT_ERROR with DISP_E_PARAMNOTFOUND. One level of VARIANT by reference is looked through first.
bool IsNothing(const VARIANT& argument) {
    const VARIANT* v = &argument;
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
    return v->vt == VT_EMPTY || v->vt == VT_NULL ||
           (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

}  // namespace

HRESULT ExecuteOn(_Connection* connection, BSTR text, const CParameters* parameters,
                  VARIANT* recordsAffected, _Recordset** recordset) {
    if (!recordset) return E_POINTER;
    *recordset = nullptr;
    if (!connection) return ADO_E_INVALIDCONNECTION;
    com::ComPtr<IConnectionEngine> engine;
    // As asks for the module's private interface, so a connection object from elsewhere fails here
    // just as a closed one does, whose Engine() is null.
    if (FAILED(com::ComPtr<_Connection>(connection).As(engine)) || !engine->Engine())
        return ADO_E_INVALIDCONNECTION;
    return Guarded([&] {
        std::vector<Parameter> bound;
        if (parameters) {
            HRESULT hr = parameters->Collect(bound);
            if (FAILED(hr)) return hr;
        }
        ResultSet rows = engine->Engine()->Execute(com::Utf8FromBstr(text), bound);
        // Reached only once the statement has succeeded, so a failing one leaves the caller's
        // variant untouched. The count must be read before rows is moved into the recordset below;
        // a statement that returns rows reports -1.
        if (recordsAffected) {
            VariantClear(recordsAffected);
            recordsAffected->vt = VT_I4;
            recordsAffected->lVal = rows.returnsRows ? -1 : rows.rowsAffected;
        }
        return CRecordset::Create(std::move(rows), connection, recordset);
    });
}

// Nothing may throw out of a class factory: without memory the command has no collection and
// says so when asked for it.
CCommand::CCommand() : parameters_(new (std::nothrow) CParameters()) {
    if (parameters_) parameters_->AddRef();
}

CCommand::~CCommand() {
    if (parameters_) parameters_->Release();
}

HRESULT CCommand::get_ActiveConnection(_Connection** connection) {
    // The temporary pointer takes a reference of its own and Detach passes it to the caller, who
    // must release it. With no connection set the result is null and still S_OK.
    if (!connection) return E_POINTER;
    *connection = com::ComPtr<_Connection>(connection_).Detach();
    return S_OK;
}

HRESULT CCommand::putref_ActiveConnection(_Connection* connection) {
    // Nothing is checked here; an unusable connection is refused when the command executes.
    connection_ = connection;
    return S_OK;
}

HRESULT CCommand::get_CommandText(BSTR* text) {
    if (!text) return E_POINTER;
    *text = text_.Copy();
    return S_OK;
}

HRESULT CCommand::put_CommandText(BSTR text) {
    return Guarded([&] {
        text_ = com::Bstr(com::View(text));
        return S_OK;
    });
}

HRESULT CCommand::get_CommandType(LONG* type) {
    if (!type) return E_POINTER;
    *type = type_;
    return S_OK;
}

HRESULT CCommand::put_CommandType(LONG type) {
    if (!IsTextCommand(type)) return ADO_E_FEATURENOTAVAILABLE;
    type_ = type;
    return S_OK;
}

HRESULT CCommand::Execute(VARIANT* recordsAffected, VARIANT parameters, LONG options,
                          _Recordset** recordset) {
    if (!recordset) return E_POINTER;
    *recordset = nullptr;
    // Only the command-type bits of the options matter here (0x80 "no records" and the
    // asynchronous bits change nothing for rows that are read at once).
    const LONG kind = options == adCmdUnspecified ? options : (options & 0x30f);
    // adCmdUnspecified is -1 and would lose its meaning under the mask, so it is kept whole. For
    // example 0x81 & 0x30f leaves 1, adCmdText, while 0x80 leaves 0, which names no type and is
    // accepted.
    if (kind != 0 && !IsTextCommand(kind)) return ADO_E_FEATURENOTAVAILABLE;
    // Values travel only in the parameter collection.
    if (!IsNothing(parameters)) return ADO_E_FEATURENOTAVAILABLE;
    if (!parameters_) return E_OUTOFMEMORY;
    return ExecuteOn(connection_.get(), text_.get(), parameters_, recordsAffected, recordset);
}

HRESULT CCommand::CreateParameter(BSTR name, LONG type, LONG direction, LONG size, VARIANT value,
                                  _Parameter** parameter) {
    return CParameter::Create(name, type, direction, size, value, parameter);
}

HRESULT CCommand::get_Parameters(Parameters** parameters) {
    if (!parameters) return E_POINTER;
    *parameters = nullptr;
    if (!parameters_) return E_OUTOFMEMORY;
    // The caller gets its own reference, so the collection may outlive the command.
    parameters_->AddRef();
    *parameters = parameters_;
    return S_OK;
}

}  // namespace ado
