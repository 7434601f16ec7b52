#include "common_shift/CRecordTransfer.h"

#include <vector>

#include "ADODBPtr.h"
#include "com/activation.h"
#include "com/variant.h"

namespace {

// The source's current value made ready for its column; raises what it cannot convert.
void Prepare(const shift::Column& column, const FieldPtr& field, com::Variant& value) {
    VariantClear(&value);
    com::Variant read = field.GetValue();
    if (HRESULT hr = VariantCopy(&value, &read); FAILED(hr)) com::RaiseError(hr, IID_Field);
    if (value.vt == VT_NULL && column.null != shift::NullRule::None) {
        VariantClear(&value);
        if (column.valueType == VT_BSTR) {
            value = com::Variant::FromUtf8("");
        } else if (column.valueType == VT_CY) {
            value = com::Variant::FromCy(CY{0});
        } else {
            value = com::Variant::FromI4(0);
        }
        return;
    }
    if (value.vt != column.valueType) {
        HRESULT hr = VariantChangeType(&value, &value, 0, column.valueType);
        if (FAILED(hr)) com::RaiseError(hr, IID_Field);
    }
}

// One row's INSERT on a command of its own; false for any failed step, nothing raised.
bool Insert(const shift::Table& table, const std::vector<com::Variant>& values,
            _Connection* target) {
    try {
        _CommandPtr command;
        if (HRESULT hr = com::CreateInstance(CLSID_Command, command); FAILED(hr))
            com::RaiseError(hr, IID__Command);
        command.PutCommandText(table.insert);
        ParametersPtr parameters = command.GetParameters();
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const shift::Column& column = table.columns[i];
            _ParameterPtr parameter = command.CreateParameter(column.name, column.type,
                                                              adParamInput, column.size, values[i]);
            parameters.Append(parameter.get());
        }
        command.PutCommandType(adCmdText);
        command.PutRefActiveConnection(target);
        com::Variant noParameters;
        noParameters.vt = VT_ERROR;
        noParameters.scode = DISP_E_PARAMNOTFOUND;
        // No records-affected output: the raw member takes none.
        com::ComPtr<_Recordset> rows;
        com::CheckResult(command->Execute(nullptr, noParameters, adCmdText, rows.Out()),
                         IID__Command);
        return true;
    } catch (const com::ComError&) {
        return false;
    }
}

SHORT Copy(shift::TableIndex index, _Recordset* source, _Connection* target) {
    const shift::Table& table = shift::TableAt(index);
    if (!source) com::RaiseError(E_POINTER, IID__Recordset);
    _RecordsetPtr rows(source);
    _ConnectionPtr connection(target);
    FieldsPtr fields = rows.GetFields();
    std::vector<FieldPtr> sourceFields;
    sourceFields.reserve(table.columns.size());
    for (const shift::Column& column : table.columns)
        sourceFields.push_back(fields.GetItem(com::Variant::FromUtf8(column.name)));
    std::vector<com::Variant> values(table.columns.size());
    while (!rows.GetEOF()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            Prepare(table.columns[i], sourceFields[i], values[i]);
        if (!Insert(table, values, connection.get())) {
            for (auto& value : values) VariantClear(&value);
            return 0;
        }
        rows.MoveNext();
    }
    return 1;
}

}  // namespace

SHORT CRecordTransfer::Transfer(shift::TableIndex table, _Recordset* source, _Connection* target) {
    return Copy(table, source, target);
}

SHORT CRecordTransfer::TransferDuty(_Recordset* s, _Connection* t) {
    return Copy(shift::kDuty, s, t);
}
SHORT CRecordTransfer::TransferUser(_Recordset* s, _Connection* t) {
    return Copy(shift::kUser, s, t);
}
SHORT CRecordTransfer::TransferUseHistory(_Recordset* s, _Connection* t) {
    return Copy(shift::kUseHistory, s, t);
}
SHORT CRecordTransfer::TransferBadDebts(_Recordset* s, _Connection* t) {
    return Copy(shift::kBadDebts, s, t);
}
SHORT CRecordTransfer::TransferCashIncome(_Recordset* s, _Connection* t) {
    return Copy(shift::kCashIncome, s, t);
}
SHORT CRecordTransfer::TransferEvent(_Recordset* s, _Connection* t) {
    return Copy(shift::kEvent, s, t);
}
SHORT CRecordTransfer::TransferRsvIncome(_Recordset* s, _Connection* t) {
    return Copy(shift::kRsvIncome, s, t);
}
SHORT CRecordTransfer::TransferStafferUse(_Recordset* s, _Connection* t) {
    return Copy(shift::kStafferUse, s, t);
}
SHORT CRecordTransfer::TransferSell(_Recordset* s, _Connection* t) {
    return Copy(shift::kSell, s, t);
}
SHORT CRecordTransfer::TransferRsvConsume(_Recordset* s, _Connection* t) {
    return Copy(shift::kRsvConsume, s, t);
}
SHORT CRecordTransfer::TransferRsvSale(_Recordset* s, _Connection* t) {
    return Copy(shift::kRsvSale, s, t);
}
