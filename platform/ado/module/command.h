// The Command object: a statement text, its parameters and the connection it runs on.
#pragma once

#include "ADODB.h"
#include "com/bstr.h"
#include "com/object.h"
#include "com/ptr.h"

namespace ado {

class CParameters;

class CCommand final : public com::DualObject<CCommand, _Command> {
public:
    CCommand();
    ~CCommand();

    HRESULT STDMETHODCALLTYPE get_ActiveConnection(_Connection** connection) override;
    HRESULT STDMETHODCALLTYPE putref_ActiveConnection(_Connection* connection) override;
    HRESULT STDMETHODCALLTYPE get_CommandText(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE put_CommandText(BSTR text) override;
    HRESULT STDMETHODCALLTYPE get_CommandType(LONG* type) override;
    HRESULT STDMETHODCALLTYPE put_CommandType(LONG type) override;
    HRESULT STDMETHODCALLTYPE Execute(VARIANT* recordsAffected, VARIANT parameters, LONG options,
                                      _Recordset** recordset) override;
    HRESULT STDMETHODCALLTYPE CreateParameter(BSTR name, LONG type, LONG direction, LONG size,
                                              VARIANT value, _Parameter** parameter) override;
    HRESULT STDMETHODCALLTYPE get_Parameters(Parameters** parameters) override;

private:
    com::Bstr text_;
    LONG type_ = adCmdUnknown;
    com::ComPtr<_Connection> connection_;
    CParameters* parameters_;  // owns one reference; null only when memory ran out
};

// Runs one statement on a connection of this module and hands back its recordset; the
// command and the connection's Execute share it.
HRESULT ExecuteOn(_Connection* connection, BSTR text, const CParameters* parameters,
                  VARIANT* recordsAffected, _Recordset** recordset);

}  // namespace ado
