// The base interfaces: IUnknown, IDispatch, class factories, type information, connection points.
// No virtual destructors: members sit in their slots from slot 0, as callers bind by position.
#pragma once

#include "com/types.h"
#include "com/variant.h"

// Being inline, each identifier is one object across all translation units, so the references kept
// in InterfaceTraits below name the same variable everywhere.
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnectionPoints{
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnections{
    0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// These three members take slots 0 to 2, so an interface derived directly from this one starts at
// slot 3. Adding, removing or reordering a virtual member moves the later slots and breaks callers
// that bind by position. With no virtual destructor, an object must not be deleted through an
// interface pointer; it ends through Release.
struct IUnknown {
    // On success the caller owns one new reference and must release it. The object parameter is
    // untyped, so the pointer stored there must already be converted to the interface that iid
    // names.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    // The returned count is 0 when this call destroyed the object, and the pointer must not be
    // used after that.
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

// These are bits and may arrive together: a caller that cannot tell a method from a property read
// passes 0x1 | 0x2, which is 3. Test them with &.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
// The id that stands for a name that was not found.
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// Marks the named argument that carries the new value of a property being set.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// For a call f(a, b, c), rgvarg[0] is c and rgvarg[2] is a, so the parameter at position i,
// counted from 0, is rgvarg[cArgs - 1 - i]. Named arguments come first, so in a property put the
// new value is rgvarg[0] and any index arguments follow it.
struct DISPPARAMS {
    VARIANT* rgvarg;            // arguments in reverse order, as callers push them
    DISPID* rgdispidNamedArgs;  // only DISPID_PROPERTYPUT is understood
    UINT cArgs;
    UINT cNamedArgs;
};

// Carries the details when Invoke returns DISP_E_EXCEPTION. The three BSTRs then belong to the
// caller, who frees them.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    void* pfnDeferredFillIn;
    SCODE scode;
};

struct ITypeInfo;

struct IDispatch : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count,
                                                    LCID locale, DISPID* ids) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID reserved, LCID locale,
                                             WORD flags, DISPPARAMS* params, VARIANT* result,
                                             EXCEPINFO* exception, UINT* argumentError) = 0;
};

// The type information of one interface, enough to serve IDispatch by name and id.
struct ITypeInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // A void* gets no base-class adjustment, so instance must already point to the interface this
    // type information describes. Another base of the same object can have a different address and
    // a different slot table.
    virtual HRESULT STDMETHODCALLTYPE Invoke(void* instance, MEMBERID member, WORD flags,
                                             DISPPARAMS* params, VARIANT* result,
                                             EXCEPINFO* exception, UINT* argumentError) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID member, BSTR* name, BSTR* docString,
                                                       DWORD* helpContext, BSTR* helpFile) = 0;
    // The interface's identifier (the GUID of TYPEATTR).
    virtual HRESULT STDMETHODCALLTYPE GetGuid(GUID* guid) = 0;
};

struct IClassFactory : IUnknown {
    // The parameters match those of ClassEntry::create, so a factory can pass them straight on.
    // With CreateObject behind it, a non-null outer requires iid to be IID_IUnknown.
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid,
                                                     void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

// Containers and connection points name each other in their members, so these types have to be
// declared before either is defined.
struct IConnectionPoint;
struct IEnumConnectionPoints;
struct IEnumConnections;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** result) = 0;
    // Here iid names the event interface that a sink implements, not an interface of the container
    // itself.
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid,
                                                          IConnectionPoint** result) = 0;
};

struct IConnectionPoint : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer** result) = 0;
    // The cookie identifies this one connection, and the caller must keep it, since Unadvise takes
    // nothing else.
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** result) = 0;
};

struct IEnumConnectionPoints : IUnknown {
    // When fewer items are left than asked for, the status is S_FALSE, which SUCCEEDED accepts.
    // With two left and a count of 3, fetched is 2, so a loop should go by fetched or compare with
    // S_OK.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points,
                                           ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** result) = 0;
};

struct IEnumConnections : IUnknown {
    // Each pUnk filled in comes with a reference that the caller releases.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA* connections,
                                           ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** result) = 0;
};

// Each interface type names its identifier, so templates can ask for it.
namespace com {
// Declared without a body, so using IidOf, ComPtr::As or an Object base with an interface that has
// no specialization fails at compile time.
template <class Interface>
struct InterfaceTraits;
template <>
struct InterfaceTraits<IUnknown> {
    static constexpr const IID& iid = IID_IUnknown;
};
template <>
struct InterfaceTraits<IDispatch> {
    static constexpr const IID& iid = IID_IDispatch;
};
template <>
struct InterfaceTraits<ITypeInfo> {
    static constexpr const IID& iid = IID_ITypeInfo;
};
template <>
struct InterfaceTraits<IClassFactory> {
    static constexpr const IID& iid = IID_IClassFactory;
};
template <>
struct InterfaceTraits<IConnectionPointContainer> {
    static constexpr const IID& iid = IID_IConnectionPointContainer;
};
template <>
struct InterfaceTraits<IConnectionPoint> {
    static constexpr const IID& iid = IID_IConnectionPoint;
};
template <>
struct InterfaceTraits<IEnumConnectionPoints> {
    static constexpr const IID& iid = IID_IEnumConnectionPoints;
};
template <>
struct InterfaceTraits<IEnumConnections> {
    static constexpr const IID& iid = IID_IEnumConnections;
};
// Object matches a requested iid against this value for each listed base only. A base interface of
// a listed one is not found that way, which is why IUnknown and IDispatch have their own branches
// there.
template <class Interface>
constexpr const IID& IidOf() {
    return InterfaceTraits<Interface>::iid;
}
}  // namespace com
