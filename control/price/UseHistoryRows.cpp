/*
 * Queries one account's rows over a connection the caller opened and hands out the current row as
 * typed values. List has to succeed first; HasRow and MoveNext then drive the caller's loop, while
 * ReadMatch and ReadPeriod read the row the recordset stands on. Both fetch and convert through
 * ReadColumn, and a failed step comes back as its HRESULT.
 */
#include "UseHistoryRows.h"

#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace {

// ADO wants a size for a variable-length type such as adBSTR before the parameter can be appended.
constexpr long kUserIDSize = 12;

}  // namespace

HRESULT UseHistoryRows::List(BSTR userID, _Connection* connection) {
    // Dropped before anything can fail, so after a failed List HasRow gives false instead of
    // showing the previous account's rows.
    rows_.Reset();
    if (!connection) return E_POINTER;

    com::ComPtr<_Command> command;
    HRESULT hr = com::CreateInstance(CLSID_Command, command);
    if (FAILED(hr)) return hr;
    hr = command->put_CommandText(
        com::Bstr("SELECT * FROM CurTab_UseHistory WHERE UserID = ?").get());
    if (FAILED(hr)) return hr;

    // Bound to the ? marker, so a quote in the number is compared as data and never read as SQL.
    com::Variant value = com::Variant::FromBstr(userID);
    com::ComPtr<_Parameter> parameter;
    hr = command->CreateParameter(com::Bstr("UserID").get(), adBSTR, adParamInput, kUserIDSize,
                                  value, parameter.Out());
    if (FAILED(hr)) return hr;
    com::ComPtr<Parameters> parameters;
    hr = command->get_Parameters(parameters.Out());
    if (FAILED(hr)) return hr;
    hr = parameters->Append(parameter.get());
    if (FAILED(hr)) return hr;

    hr = command->put_CommandType(adCmdText);
    if (FAILED(hr)) return hr;
    hr = command->putref_ActiveConnection(connection);
    if (FAILED(hr)) return hr;
    com::ComPtr<_Recordset> rows;
    hr = command->Execute(nullptr, com::Variant(), adCmdText, rows.Out());
    if (FAILED(hr)) return hr;
    if (!rows) return E_FAIL;
    rows_ = rows;
    return S_OK;
}

bool UseHistoryRows::HasRow() const {
    if (!rows_) return false;
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    if (FAILED(rows_->get_EOF(&atEnd))) return false;
    return atEnd == VARIANT_FALSE;
}

HRESULT UseHistoryRows::MoveNext() { return rows_ ? rows_->MoveNext() : E_POINTER; }

// VariantChangeType clears its target before writing, so value has to be an initialised VARIANT.
HRESULT UseHistoryRows::ReadColumn(const char* name, VARTYPE type, VARIANT& value) const {
    if (!rows_) return E_POINTER;
    com::ComPtr<Fields> fields;
    HRESULT hr = rows_->get_Fields(fields.Out());
    if (FAILED(hr)) return hr;
    com::ComPtr<Field> field;
    hr = fields->get_Item(com::Variant::FromUtf8(name), field.Out());
    if (FAILED(hr)) return hr;
    com::Variant raw;
    hr = field->get_Value(&raw);
    if (FAILED(hr)) return hr;
    return VariantChangeType(&value, &raw, 0, type);
}

HRESULT UseHistoryRows::ReadMatch(Match& match) const {
    com::Variant useMode, userType, machineType;
    HRESULT hr = ReadColumn("UseMode", VT_I2, useMode);
    if (SUCCEEDED(hr)) hr = ReadColumn("UserType", VT_BSTR, userType);
    if (SUCCEEDED(hr)) hr = ReadColumn("MachineType", VT_I2, machineType);
    if (FAILED(hr)) return hr;
    // Filled only once all three columns have converted; a failure leaves match as the caller
    // passed it.
    match.UseMode = useMode.iVal;
    match.UserType = com::Utf8FromBstr(userType.bstrVal);
    match.MachineType = machineType.iVal;
    return S_OK;
}

HRESULT UseHistoryRows::ReadPeriod(Period& period) const {
    com::Variant beginTm, endTm;
    HRESULT hr = ReadColumn("BeginTm", VT_DATE, beginTm);
    if (SUCCEEDED(hr)) hr = ReadColumn("EndTm", VT_DATE, endTm);
    if (FAILED(hr)) return hr;
    period.BeginTm = beginTm.date;
    period.EndTm = endTm.date;
    return S_OK;
}
