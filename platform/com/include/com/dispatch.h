// IDispatch over generated type information, and the helpers of the raising client wrappers.
//
// The interface generator emits, per interface, a table of members (MemberInfo) whose invoke
// entries are DispatchThunk instances; DispatchImpl<I> serves GetIDsOfNames and Invoke from it.
//
// (1) Dispatch ids run from 1 in slot order; the get and put of a property share the id of
//     its first slot.
// (2) DISPPARAMS holds the arguments in reverse order; *argumentError is an index into rgvarg.
// (3) An [out] argument is written only when the member succeeded; the [out, retval] value goes
//     into *result, owned by the caller from then on.
#pragma once

#include <atomic>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/unknown.h"
#include "com/variant.h"

namespace com {

inline constexpr BYTE ParamIn = 1;
inline constexpr BYTE ParamOut = 2;
inline constexpr BYTE ParamRetval = 4;

struct ParamInfo {
    const char* name;
    VARTYPE vt;  // VT_BSTR, VT_I2 ... VT_DISPATCH or VT_UNKNOWN for interfaces; | VT_BYREF for out
    const IID* iid;  // for interface parameters
    BYTE flags;      // ParamIn, ParamOut, ParamRetval
};

struct MemberInfo {
    const char* name;
    DISPID dispid;
    WORD invokeKind;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT(REF)
    WORD slot;
    WORD paramCount;
    const ParamInfo* params;
    HRESULT (*invoke)(void* object, DISPPARAMS* params, VARIANT* result, UINT* argumentError);
};

struct InterfaceInfo {
    const char* name;
    const IID* iid;
    const InterfaceInfo* base;  // null when the base is IDispatch or IUnknown
    const MemberInfo* members;
    std::size_t memberCount;
};

// Specialised by the generated type information of each interface.
template <class Interface>
const InterfaceInfo& TypeInfoOf();

// Lookups over an interface and its bases; names compare case-insensitively (ASCII).
HRESULT GetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count, DISPID* ids);
// Checks the call's shape (member, kind, counts, named argument) and runs the member's thunk;
// `object` is the interface pointer of `info`.
HRESULT InvokeMember(const InterfaceInfo& info, void* object, DISPID member, WORD flags,
                     DISPPARAMS* params, VARIANT* result, UINT* argumentError);

// The ITypeInfo of one interface. Lives as long as its module (a static object): the count
// is kept for the callers' sake and never frees it.
class InterfaceTypeInfo final : public ITypeInfo {
public:
    explicit InterfaceTypeInfo(const InterfaceInfo& info) : info_(info) {}
    InterfaceTypeInfo(const InterfaceTypeInfo&) = delete;
    InterfaceTypeInfo& operator=(const InterfaceTypeInfo&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(void* instance, MEMBERID member, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID member, BSTR* name, BSTR* docString,
                                               DWORD* helpContext, BSTR* helpFile) override;
    HRESULT STDMETHODCALLTYPE GetGuid(GUID* guid) override;

    const InterfaceInfo& info() const { return info_; }

private:
    const InterfaceInfo& info_;
    std::atomic<ULONG> references_{1};
};

HRESULT ProvideTypeInfo(InterfaceTypeInfo& typeInfo, UINT index, ITypeInfo** info);

// The IDispatch members of one dual interface I. The object class implements IUnknown once
// for all its interfaces; a class with several dual interfaces derives from several
// DispatchImpl, so that each interface answers only its own members.
template <class Interface>
class DispatchImpl : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        return ProvideTypeInfo(TypeInfoObject(), index, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        return com::GetIDsOfNames(TypeInfoOf<Interface>(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* argumentError) override {
        return InvokeMember(TypeInfoOf<Interface>(), static_cast<Interface*>(this), member, flags,
                            params, result, argumentError);
    }

private:
    // Made on first use and kept until the module ends.
    static InterfaceTypeInfo& TypeInfoObject() {
        static InterfaceTypeInfo typeInfo(TypeInfoOf<Interface>());
        return typeInfo;
    }
};

// One call through Invoke, as the thunks see it: parameter `index` counts in declaration
// order, the retval parameter included. Every failure marks the argument in *argumentError.
class DispatchCall {
public:
    DispatchCall(const ParamInfo* params, DISPPARAMS* dispParams, VARIANT* result,
                 UINT* argumentError)
        : params_(params),
          dispParams_(dispParams),
          result_(result),
          argumentError_(argumentError) {}

    // The argument converted to the parameter's type (for [in, out], the value it refers to).
    HRESULT In(std::size_t index, VARIANT& converted);
    // A VARIANT argument as the caller passed it, by-reference variants followed; not owned.
    HRESULT InVariant(std::size_t index, VARIANT& view);
    // An interface argument: a new reference or null; E_NOINTERFACE is a type mismatch.
    HRESULT InInterface(std::size_t index, const IID& iid, void** object);
    // Checks that an [out] argument refers to a slot of the parameter's type (or a VARIANT).
    HRESULT CheckOut(std::size_t index, bool dispatchable);
    // Hands a value (owned) to the retval or writes it through the [out] argument.
    void SetOut(std::size_t index, VARIANT& value);

    const ParamInfo& Param(std::size_t index) const { return params_[index]; }

private:
    VARIANT* Argument(std::size_t index) const;
    HRESULT Mismatch(std::size_t index) const;

    const ParamInfo* params_;
    DISPPARAMS* dispParams_;
    VARIANT* result_;
    UINT* argumentError_;
};

namespace dispatch_detail {

template <class T>
inline constexpr bool kIsInterface = std::is_class_v<T>&& std::is_base_of_v<IUnknown, T>;

// A plain value (number, date, money, flag) read from a VARIANT of the parameter's type.
template <class T>
T ValueOf(const VARIANT& v) {
    if constexpr (std::is_same_v<T, CY>) {
        return v.cyVal;
    } else {
        switch (v.vt) {
            case VT_I2:
                return static_cast<T>(v.iVal);
            case VT_I4:
                return static_cast<T>(v.lVal);
            case VT_UI1:
                return static_cast<T>(v.bVal);
            case VT_R4:
                return static_cast<T>(v.fltVal);
            case VT_R8:
                return static_cast<T>(v.dblVal);
            case VT_DATE:
                return static_cast<T>(v.date);
            case VT_BOOL:
                return static_cast<T>(v.boolVal);
            default:
                return T{};
        }
    }
}

template <class T>
VARIANT VariantOf(T value, VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    if constexpr (std::is_same_v<T, CY>) {
        v.cyVal = value;
    } else {
        switch (vt) {
            case VT_I2:
                v.iVal = static_cast<SHORT>(value);
                break;
            case VT_I4:
                v.lVal = static_cast<LONG>(value);
                break;
            case VT_UI1:
                v.bVal = static_cast<BYTE>(value);
                break;
            case VT_R4:
                v.fltVal = static_cast<FLOAT>(value);
                break;
            case VT_R8:
                v.dblVal = static_cast<DOUBLE>(value);
                break;
            case VT_DATE:
                v.date = static_cast<DATE>(value);
                break;
            case VT_BOOL:
                v.boolVal = static_cast<VARIANT_BOOL>(value);
                break;
            default:
                v.vt = VT_EMPTY;
                break;
        }
    }
    return v;
}

template <class I>
VARIANT InterfaceVariant(I* object) {
    VARIANT v;
    VariantInit(&v);
    if constexpr (std::is_base_of_v<IDispatch, I>) {
        v.vt = VT_DISPATCH;
        v.pdispVal = object;
    } else {
        v.vt = VT_UNKNOWN;
        v.punkVal = object;
    }
    return v;
}

// What a thunk holds for one parameter of C++ type T: Load before the call, Pass to the
// member, Store after a successful call. Whatever is not stored is freed.
template <class T>
struct Arg {
    static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, CY>, "unsupported parameter type");
    T value{};
    HRESULT Load(DispatchCall& call, std::size_t index) {
        Variant converted;
        HRESULT hr = call.In(index, converted);
        if (SUCCEEDED(hr)) value = ValueOf<T>(converted);
        return hr;
    }
    T Pass() { return value; }
    void Store(DispatchCall&, std::size_t) {}
};

template <>
struct Arg<BSTR> {
    Variant converted;
    HRESULT Load(DispatchCall& call, std::size_t index) { return call.In(index, converted); }
    BSTR Pass() { return converted.bstrVal; }
    void Store(DispatchCall&, std::size_t) {}
};

template <>
struct Arg<VARIANT> {
    VARIANT view{};
    HRESULT Load(DispatchCall& call, std::size_t index) { return call.InVariant(index, view); }
    VARIANT Pass() { return view; }
    void Store(DispatchCall&, std::size_t) {}
};

template <class T>
struct Arg<T*> {
    // [in] interface pointer.
    static_assert(kIsInterface<T>, "a pointer parameter is [out] or an interface");
    ComPtr<T> object;
    HRESULT Load(DispatchCall& call, std::size_t index) {
        return call.InInterface(index, IidOf<T>(), object.OutVoid());
    }
    T* Pass() { return object.get(); }
    void Store(DispatchCall&, std::size_t) {}
};

// [out] and [in, out] values: BSTR*, VARIANT*, plain T*.
template <class T>
struct OutArg {
    T value{};
    HRESULT Load(DispatchCall& call, std::size_t index) {
        HRESULT hr = LoadSlot(call, index);
        if (FAILED(hr) || !(call.Param(index).flags & ParamIn)) return hr;
        Variant converted;
        hr = call.In(index, converted);
        if (SUCCEEDED(hr)) value = ValueOf<T>(converted);
        return hr;
    }
    T* Pass() { return &value; }
    void Store(DispatchCall& call, std::size_t index) {
        VARIANT v = VariantOf<T>(value, call.Param(index).vt & VT_TYPEMASK);
        call.SetOut(index, v);
    }
    static HRESULT LoadSlot(DispatchCall& call, std::size_t index) {
        return call.Param(index).flags & ParamRetval ? S_OK : call.CheckOut(index, false);
    }
};

template <>
struct OutArg<BSTR> {
    BSTR value = nullptr;
    OutArg() = default;
    OutArg(const OutArg&) = delete;
    OutArg& operator=(const OutArg&) = delete;
    ~OutArg() { SysFreeString(value); }
    HRESULT Load(DispatchCall& call, std::size_t index) {
        HRESULT hr = OutArg<SHORT>::LoadSlot(call, index);
        if (FAILED(hr) || !(call.Param(index).flags & ParamIn)) return hr;
        Variant converted;
        hr = call.In(index, converted);
        if (SUCCEEDED(hr)) value = converted.Detach().bstrVal;
        return hr;
    }
    BSTR* Pass() { return &value; }
    void Store(DispatchCall& call, std::size_t index) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = std::exchange(value, nullptr);
        call.SetOut(index, v);
    }
};

template <>
struct OutArg<VARIANT> {
    Variant value;
    HRESULT Load(DispatchCall& call, std::size_t index) {
        HRESULT hr = OutArg<SHORT>::LoadSlot(call, index);
        if (FAILED(hr) || !(call.Param(index).flags & ParamIn)) return hr;
        VARIANT view;
        hr = call.InVariant(index, view);
        if (SUCCEEDED(hr)) hr = VariantCopy(&value, &view);
        return hr;
    }
    VARIANT* Pass() { return &value; }
    void Store(DispatchCall& call, std::size_t index) {
        VARIANT v = value.Detach();
        call.SetOut(index, v);
    }
};

// [out] and [in, out] interfaces: I**.
template <class I>
struct OutInterfaceArg {
    ComPtr<I> object;
    HRESULT Load(DispatchCall& call, std::size_t index) {
        const ParamInfo& param = call.Param(index);
        HRESULT hr = param.flags & ParamRetval
                         ? S_OK
                         : call.CheckOut(index, std::is_base_of_v<IDispatch, I>);
        if (FAILED(hr) || !(param.flags & ParamIn)) return hr;
        return call.InInterface(index, IidOf<I>(), object.OutVoid());
    }
    I** Pass() { return object.Out(); }
    void Store(DispatchCall& call, std::size_t index) {
        VARIANT v = InterfaceVariant<I>(object.Detach());
        call.SetOut(index, v);
    }
};

template <class T>
struct ArgFor {
    using type = Arg<T>;
};
template <class T>
struct ArgFor<T*> {
    using type = std::conditional_t<kIsInterface<T>, Arg<T*>, OutArg<T>>;
};
template <>
struct ArgFor<BSTR> {
    using type = Arg<BSTR>;  // a text, not a slot
};
template <class T>
struct ArgFor<T**> {
    // I** is an interface slot; BSTR* (OLECHAR**) is a text slot.
    using type = std::conditional_t<kIsInterface<T>, OutInterfaceArg<T>, OutArg<T*>>;
};

template <class Member>
struct MemberTraits;

template <class I, class... Args>
struct MemberTraits<HRESULT (I::*)(Args...)> {
    using Interface = I;
    static constexpr std::size_t kArity = sizeof...(Args);

    template <auto Member, std::size_t... K>
    static HRESULT Call(I* object, DispatchCall& call, std::index_sequence<K...>) {
        std::tuple<typename ArgFor<Args>::type...> args;
        HRESULT hr = S_OK;
        bool loaded = (SUCCEEDED(hr = std::get<K>(args).Load(call, K)) && ...);
        if (!loaded) return hr;
        hr = (object->*Member)(std::get<K>(args).Pass()...);
        if (FAILED(hr)) return hr;
        (std::get<K>(args).Store(call, K), ...);
        return hr;
    }
};

}  // namespace dispatch_detail

// The invoke entry of one member: converts the arguments by the parameter table, calls the
// member through the vtable and hands back its [out] values.
template <auto Member, const ParamInfo* Params>
HRESULT DispatchThunk(void* object, DISPPARAMS* params, VARIANT* result, UINT* argumentError) {
    using Traits = dispatch_detail::MemberTraits<decltype(Member)>;
    using Interface = typename Traits::Interface;
    DispatchCall call(Params, params, result, argumentError);
    // The object is the pointer of the most derived interface; interfaces derive singly, so
    // it is also the pointer of each of its bases.
    return Traits::template Call<Member>(static_cast<Interface*>(object), call,
                                         std::make_index_sequence<Traits::kArity>{});
}

// --- Client side: what the raising wrappers (LibPtr.h) use. -------------------------------

// An [in] interface argument: a raw pointer, or any reference to the interface or one derived
// from it.
template <class Interface>
class InterfaceArg {
public:
    InterfaceArg(std::nullptr_t) {}
    InterfaceArg(Interface* object) : object_(object) {}
    template <class Other, class = std::enable_if_t<std::is_convertible_v<Other*, Interface*>>>
    InterfaceArg(const ComPtr<Other>& reference) : object_(reference.get()) {}
    Interface* get() const { return object_; }

private:
    Interface* object_ = nullptr;
};

template <class Interface>
Interface* RequireObject(Interface* object) {
    if (!object) RaiseError(E_POINTER, IidOf<Interface>());
    return object;
}

template <class T>
void RequireOut(T* slot, const IID& iid) {
    if (!slot) RaiseError(E_POINTER, iid);
}

inline void CheckResult(HRESULT status, const IID& iid) {
    if (FAILED(status)) RaiseError(status, iid);
}

// A new reference to `iid` from a VARIANT holding an object, or null when the VARIANT is empty,
// holds a null object, or the object lacks the interface; other failures raise. The VARIANT
// is cleared in every case.
void* InterfaceFromVariant(VARIANT& value, const IID& iid);

namespace dispatch_detail {
template <class I>
I* InterfaceOfReference(const ComPtr<I>*);
}

// Converts a VARIANT holding an object to the wanted reference type (ComPtr<I> or IPtr).
template <class Reference>
Reference FromVariant(VARIANT& value) {
    using Interface = std::remove_pointer_t<decltype(dispatch_detail::InterfaceOfReference(
        static_cast<Reference*>(nullptr)))>;
    void* object = InterfaceFromVariant(value, IidOf<Interface>());
    return Reference(ComPtr<Interface>::Attach(static_cast<Interface*>(object)));
}

}  // namespace com
