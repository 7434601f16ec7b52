// Base types of the component runtime: integers, status codes, identifiers, text, money, dates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/win_types.h"

using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using VARTYPE = std::uint16_t;

// Text at component boundaries is UTF-16; wchar_t is 32 bits here, so it is char16_t.
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// Days since 30 December 1899; the fraction is the time of day.
using DATE = double;

using VARIANT_BOOL = std::int16_t;
// All 16 bits are set, so a bitwise NOT turns this value into VARIANT_FALSE and back. A comparison
// with 1 fails for it; test against VARIANT_FALSE to treat every nonzero value as true.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Money: a signed count of 1/10,000.
struct CY {
    // An amount of 12.5 is held as 125000. Money takes this count over and hands it back as it
    // stands, without rescaling.
    LONGLONG int64;
};
using CURRENCY = CY;

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    // Compares field by field, so it can run in a constant expression, where memcmp cannot.
    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

#define STDMETHODCALLTYPE
// The macro includes the HRESULT return type, so a declaration goes straight on to the function
// name. C linkage keeps that name unmangled for lookup by plain name, and rules out overloads.
#define STDAPI extern "C" HRESULT

// The sign alone decides. S_FALSE (1) therefore counts as success, and a caller that must tell it
// apart has to compare with S_OK.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

namespace com {
// The codes have their top bit set and do not fit a signed 32-bit value: 0x80004005 is 2147500037.
// The cast keeps the bits and gives -2147467259, and that negative sign is what FAILED looks for.
constexpr HRESULT Status(std::uint32_t code) { return static_cast<HRESULT>(code); }
}  // namespace com

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = com::Status(0x80004001);
// InternalQueryInterface returns this once neither the listed bases nor QueryOther has an answer;
// the caller's pointer is null by then.
inline constexpr HRESULT E_NOINTERFACE = com::Status(0x80004002);
inline constexpr HRESULT E_POINTER = com::Status(0x80004003);
inline constexpr HRESULT E_ABORT = com::Status(0x80004004);
inline constexpr HRESULT E_FAIL = com::Status(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = com::Status(0x8000FFFF);
// Statuses beginning 0x8007 wrap a Win32 error code in their low 16 bits, here code 5.
inline constexpr HRESULT E_ACCESSDENIED = com::Status(0x80070005);
inline constexpr HRESULT E_HANDLE = com::Status(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = com::Status(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = com::Status(0x80070057);
// CreateObject returns this in two cases: the class does not allow an outer object, or it does but
// the caller asked for something other than IID_IUnknown.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = com::Status(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = com::Status(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = com::Status(0x80040154);
inline constexpr HRESULT REGDB_E_READREGDB = com::Status(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = com::Status(0x80040151);
// CONNECT_E_ADVISELIMIT has the same number, so the status alone does not tell the two apart, and
// one switch cannot have a case for each.
inline constexpr HRESULT SELFREG_E_CLASS = com::Status(0x80040201);
inline constexpr HRESULT CO_E_DLLNOTFOUND = com::Status(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = com::Status(0x800401F9);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = com::Status(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = com::Status(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = com::Status(0x80040202);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = com::Status(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = com::Status(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = com::Status(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = com::Status(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = com::Status(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = com::Status(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = com::Status(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = com::Status(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = com::Status(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = com::Status(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = com::Status(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = com::Status(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = com::Status(0x8002000F);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = com::Status(0x8002802B);
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = com::Status(0x80029C4A);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = com::Status(0x8002801D);
inline constexpr HRESULT CO_E_NOTINITIALIZED = com::Status(0x800401F0);

// Class contexts.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
// A mask of the three server contexts: 0x1 | 0x4 | 0x10. Test a single context with &, not with
// ==.
inline constexpr DWORD CLSCTX_SERVER = 0x15;
// CLSCTX_SERVER with the in-process handler added: 0x15 | 0x2.
inline constexpr DWORD CLSCTX_ALL = 0x17;
