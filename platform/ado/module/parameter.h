// One statement parameter: a name (a label only), an ADO type, a direction, a size, a value.
#pragma once

#include <string>

#include "ADODB.h"
#include "ado/value.h"
#include "com/bstr.h"
#include "com/object.h"
#include "com/variant.h"

namespace ado {

inline constexpr IID IID_IParameterData{
    0x21885EAF, 0xD817, 0x4F48, {0xB7, 0xF3, 0xF9, 0xB1, 0x5D, 0xA9, 0xFB, 0x05}};

// A parameter of this module handing itself to the engine without the round trip through its
// properties. Not in the type library.
struct IParameterData : IUnknown {
    // The parameter as the engine binds it, or the status of converting its value.
    virtual HRESULT ToEngine(Parameter& parameter) = 0;
};

}  // namespace ado

template <>
struct com::InterfaceTraits<ado::IParameterData> {
    static constexpr const IID& iid = ado::IID_IParameterData;
};

namespace ado {

class CParameter final
    : public com::Object<CParameter, com::DispatchImpl<_Parameter>, IParameterData> {
public:
    // The type must be one the engine binds and the direction input.
    static HRESULT Create(BSTR name, LONG type, LONG direction, LONG size, const VARIANT& value,
                          _Parameter** parameter);

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_Type(LONG* type) override;
    HRESULT STDMETHODCALLTYPE get_Direction(LONG* direction) override;
    HRESULT STDMETHODCALLTYPE get_Size(LONG* size) override;
    HRESULT STDMETHODCALLTYPE get_Value(VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE put_Value(VARIANT value) override;

    HRESULT ToEngine(Parameter& parameter) override;

private:
    com::Bstr name_;
    std::string nameUtf8_;
    LONG type_ = 0;
    LONG direction_ = adParamInput;
    LONG size_ = 0;
    com::Variant value_;
};

}  // namespace ado
