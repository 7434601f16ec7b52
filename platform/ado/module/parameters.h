// The parameters of a command, in the order they were appended: the order they bind in.
#pragma once

#include <vector>

#include "ADODB.h"
#include "ado/value.h"
#include "com/object.h"
#include "com/ptr.h"
#include "parameter.h"

namespace ado {

class CParameters final : public com::DualObject<CParameters, Parameters> {
public:
    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, _Parameter** parameter) override;
    HRESULT STDMETHODCALLTYPE Append(_Parameter* parameter) override;

    // Each parameter's current value converted to its type; the first failure is the status.
    HRESULT Collect(std::vector<Parameter>& parameters) const;

private:
    struct Item {
        com::ComPtr<_Parameter> parameter;
        com::ComPtr<IParameterData> data;  // null for a parameter made elsewhere
    };
    std::vector<Item> items_;
};

}  // namespace ado
