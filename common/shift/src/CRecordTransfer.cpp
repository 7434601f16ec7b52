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

// A table's parameterised INSERT, one statement per row: the command and its parameters are
// made at the first row and each further row only sets their values. Every step reports its
// failure as false, nothing raised.
class Inserter {
public:
    Inserter(const shift::Table& table, _Connection* target) : table_(table), target_(target) {}

    bool Insert(const std::vector<com::Variant>& values) {
        try {
            if (!command_)
                Make(values);
            else
                for (std::size_t i = 0; i < parameters_.size(); ++i)
                    parameters_[i].PutValue(values[i]);
            com::Variant noParameters;
            noParameters.vt = VT_ERROR;
            noParameters.scode = DISP_E_PARAMNOTFOUND;
            // No records-affected output: the raw member takes none.
            com::ComPtr<_Recordset> rows;
            com::CheckResult(command_->Execute(nullptr, noParameters, adCmdText, rows.Out()),
                             IID__Command);
            return true;
        } catch (const com::ComError&) {
            return false;
        }
    }

private:
    void Make(const std::vector<com::Variant>& values) {
        _CommandPtr command;
        if (HRESULT hr = com::CreateInstance(CLSID_Command, command); FAILED(hr))
            com::RaiseError(hr, IID__Command);
        command.PutCommandText(table_.insert);
        ParametersPtr parameters = command.GetParameters();
        for (std::size_t i = 0; i < table_.columns.size(); ++i) {
            const shift::Column& column = table_.columns[i];
            _ParameterPtr parameter = command.CreateParameter(column.name, column.type,
                                                              adParamInput, column.size, values[i]);
            parameters.Append(parameter.get());
            parameters_.push_back(parameter);
        }
        command.PutCommandType(adCmdText);
        command.PutRefActiveConnection(target_);
        command_ = command;
    }

    const shift::Table& table_;
    _Connection* target_;
    _CommandPtr command_;
    std::vector<_ParameterPtr> parameters_;
};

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
    Inserter inserter(table, connection.get());
    while (!rows.GetEOF()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            Prepare(table.columns[i], sourceFields[i], values[i]);
        if (!inserter.Insert(values)) {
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
