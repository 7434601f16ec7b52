#include "com/dispatch.h"

#include <cstring>
#include <new>

#include "com/bstr.h"

namespace com {
namespace {

inline constexpr MEMBERID kMemberNil = -1;

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool SameName(const char* name, LPCOLESTR wanted) {
    if (!name || !wanted) return false;
    for (; *name && *wanted; ++name, ++wanted)
        if (FoldAscii(static_cast<unsigned char>(*name)) != FoldAscii(*wanted)) return false;
    return *name == 0 && *wanted == 0;
}

// Members of the interface first, then those of each base.
template <class Visit>
const MemberInfo* FindMember(const InterfaceInfo& info, Visit&& matches) {
    for (const InterfaceInfo* i = &info; i; i = i->base)
        for (std::size_t k = 0; k < i->memberCount; ++k)
            if (matches(i->members[k])) return &i->members[k];
    return nullptr;
}

std::size_t ValueSize(VARTYPE vt) {
    switch (vt) {
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_R4:
            return 4;
        case VT_R8:
        case VT_DATE:
        case VT_CY:
            return 8;
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return sizeof(void*);
        default:
            return 0;
    }
}

// The value a by-reference argument refers to, as a VARIANT that owns nothing.
const VARIANT* Dereference(const VARIANT* argument, VARIANT& view) {
    if (argument->vt == (VT_BYREF | VT_VARIANT)) return argument->pvarVal;
    if (!(argument->vt & VT_BYREF)) return argument;
    VariantInit(&view);
    VARTYPE vt = argument->vt & static_cast<VARTYPE>(~VT_BYREF);
    std::size_t size = ValueSize(vt);
    if (size == 0 || !argument->byref) return argument;  // left for the conversion to refuse
    view.vt = vt;
    std::memcpy(&view.llVal, argument->byref, size);
    return &view;
}

}  // namespace

HRESULT GetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    const MemberInfo* member =
        FindMember(info, [&](const MemberInfo& m) { return SameName(m.name, names[0]); });
    if (!member) {
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = member->dispid;
    HRESULT hr = S_OK;
    // Further names are parameters of the member (of its get or its put alike).
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        FindMember(info, [&](const MemberInfo& m) {
            if (m.dispid != member->dispid) return false;
            for (WORD p = 0; p < m.paramCount; ++p)
                if (SameName(m.params[p].name, names[i])) {
                    ids[i] = p;
                    return true;
                }
            return false;
        });
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT InvokeMember(const InterfaceInfo& info, void* object, DISPID id, WORD flags,
                     DISPPARAMS* params, VARIANT* result, UINT* argumentError) {
    if (!params) return E_INVALIDARG;
    const MemberInfo* member = nullptr;
    // A property put wins over a get of the same id; callers often ask for method or get.
    for (WORD kind :
         {DISPATCH_PROPERTYPUTREF, DISPATCH_PROPERTYPUT, DISPATCH_METHOD, DISPATCH_PROPERTYGET}) {
        member = FindMember(info, [&](const MemberInfo& m) {
            return m.dispid == id && (flags & kind) && m.invokeKind == kind;
        });
        if (member) break;
    }
    if (!member) return DISP_E_MEMBERNOTFOUND;

    bool put = member->invokeKind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (put) {
        if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
    } else if (params->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    UINT expected = 0;
    for (WORD p = 0; p < member->paramCount; ++p)
        if (!(member->params[p].flags & ParamRetval)) ++expected;
    if (params->cArgs != expected) return DISP_E_BADPARAMCOUNT;
    if (params->cArgs && !params->rgvarg) return E_INVALIDARG;
    if (result) VariantInit(result);
    try {
        return member->invoke(object, params, result, argumentError);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

VARIANT* DispatchCall::Argument(std::size_t index) const {
    return &dispParams_->rgvarg[dispParams_->cArgs - 1 - index];
}

HRESULT DispatchCall::Mismatch(std::size_t index) const {
    if (argumentError_) *argumentError_ = static_cast<UINT>(dispParams_->cArgs - 1 - index);
    return DISP_E_TYPEMISMATCH;
}

HRESULT DispatchCall::In(std::size_t index, VARIANT& converted) {
    VARIANT view;
    const VARIANT* source = Dereference(Argument(index), view);
    VARTYPE vt = params_[index].vt & VT_TYPEMASK;
    if (FAILED(VariantChangeType(&converted, source, 0, vt))) return Mismatch(index);
    return S_OK;
}

HRESULT DispatchCall::InVariant(std::size_t index, VARIANT& view) {
    VARIANT byValue;
    const VARIANT* source = Dereference(Argument(index), byValue);
    view = *source;
    return S_OK;
}

HRESULT DispatchCall::InInterface(std::size_t index, const IID& iid, void** object) {
    *object = nullptr;
    VARIANT view;
    const VARIANT* source = Dereference(Argument(index), view);
    IUnknown* unknown = nullptr;
    if (source->vt == VT_DISPATCH) {
        unknown = source->pdispVal;
    } else if (source->vt == VT_UNKNOWN) {
        unknown = source->punkVal;
    } else if (source->vt != VT_EMPTY) {
        return Mismatch(index);
    }
    if (!unknown) return S_OK;
    HRESULT hr = unknown->QueryInterface(iid, object);
    if (hr == E_NOINTERFACE) return Mismatch(index);
    return hr;
}

HRESULT DispatchCall::CheckOut(std::size_t index, bool dispatchable) {
    const VARIANT* target = Argument(index);
    if (!target->byref) return Mismatch(index);
    if (target->vt == (VT_BYREF | VT_VARIANT)) return S_OK;
    VARTYPE vt = params_[index].vt & VT_TYPEMASK;
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        if (target->vt == (VT_BYREF | VT_UNKNOWN)) return S_OK;
        if (target->vt == (VT_BYREF | VT_DISPATCH) && dispatchable) return S_OK;
        return Mismatch(index);
    }
    return target->vt == (VT_BYREF | vt) ? S_OK : Mismatch(index);
}

void DispatchCall::SetOut(std::size_t index, VARIANT& value) {
    const ParamInfo& param = params_[index];
    if (param.flags & ParamRetval) {
        if (result_) {
            *result_ = value;
        } else {
            VariantClear(&value);
        }
        return;
    }
    VARIANT* target = Argument(index);
    if (target->vt == (VT_BYREF | VT_VARIANT)) {
        // Automation callers always pass initialised variants: the old value is given up.
        VariantClear(target->pvarVal);
        *target->pvarVal = value;
        return;
    }
    std::size_t size = ValueSize(value.vt);
    if (param.flags & ParamIn) {
        // [in, out]: the caller's old text or object is replaced, so it is freed here. A pure
        // [out] slot holds nothing of the caller's and is overwritten.
        VARIANT old;
        VariantInit(&old);
        old.vt = value.vt;
        std::memcpy(&old.llVal, target->byref, size);
        VariantClear(&old);
    }
    std::memcpy(target->byref, &value.llVal, size);
}

HRESULT ProvideTypeInfo(InterfaceTypeInfo& typeInfo, UINT index, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    typeInfo.AddRef();
    *info = &typeInfo;
    return S_OK;
}

HRESULT InterfaceTypeInfo::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
        AddRef();
        *object = static_cast<ITypeInfo*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG InterfaceTypeInfo::AddRef() { return ++references_; }

ULONG InterfaceTypeInfo::Release() { return --references_; }

HRESULT InterfaceTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
    return com::GetIDsOfNames(info_, names, count, ids);
}

HRESULT InterfaceTypeInfo::Invoke(void* instance, MEMBERID member, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO*, UINT* argumentError) {
    if (!instance) return E_INVALIDARG;
    return InvokeMember(info_, instance, member, flags, params, result, argumentError);
}

HRESULT InterfaceTypeInfo::GetDocumentation(MEMBERID member, BSTR* name, BSTR* docString,
                                            DWORD* helpContext, BSTR* helpFile) {
    const char* found = nullptr;
    if (member == kMemberNil) {
        found = info_.name;
    } else if (const MemberInfo* m =
                   FindMember(info_, [&](const MemberInfo& m) { return m.dispid == member; })) {
        found = m->name;
    } else {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    if (name) {
        *name = BstrFromUtf8(found);
        if (!*name) return E_OUTOFMEMORY;
    }
    if (docString) *docString = nullptr;
    if (helpContext) *helpContext = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
}

HRESULT InterfaceTypeInfo::GetGuid(GUID* guid) {
    if (!guid) return E_POINTER;
    *guid = *info_.iid;
    return S_OK;
}

void* InterfaceFromVariant(VARIANT& value, const IID& iid) {
    void* object = nullptr;
    HRESULT hr = S_OK;
    IUnknown* unknown = nullptr;
    if (value.vt == VT_DISPATCH) {
        unknown = value.pdispVal;
    } else if (value.vt == VT_UNKNOWN) {
        unknown = value.punkVal;
    } else if (value.vt != VT_EMPTY) {
        hr = DISP_E_TYPEMISMATCH;
    }
    if (unknown) {
        hr = unknown->QueryInterface(iid, &object);
        if (hr == E_NOINTERFACE) hr = S_OK;  // the wanted reference stays empty
        if (FAILED(hr)) object = nullptr;
    }
    HRESULT cleared = VariantClear(&value);
    if (SUCCEEDED(hr) && FAILED(cleared)) hr = cleared;
    if (FAILED(hr)) {
        if (object) static_cast<IUnknown*>(object)->Release();
        RaiseError(hr, iid);
    }
    return object;
}

}  // namespace com
