// VARIANT, SAFEARRAY and the OLE Automation conversions between value types.
#pragma once

#include <utility>

#include "com/types.h"

// Incomplete types are enough for the pointers below. com/unknown.h includes this header, so this
// one cannot include it in return.
struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

// The underlying type is VARTYPE, the type of the vt field. VT_ARRAY and VT_BYREF are flags added
// to an element type: a byte array is 0x2000 | 17, or 0x2011, and masking that with VT_TYPEMASK
// gives 17 again.
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// vt says which union member is valid, so set both together and check vt before reading. VT_EMPTY
// and VT_NULL use no member.
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        SHORT iVal;
        USHORT uiVal;
        CHAR cVal;
        BYTE bVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;

// Marks the variant empty without releasing anything, so it suits fresh memory or contents that
// have moved elsewhere. VariantClear reads vt and needs an initialized variant.
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// Conversions follow OLE Automation: numbers round half to even into integers and into CURRENCY
// (1/10,000), VT_NULL converts to nothing but itself, texts parse with "." as decimal point.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE vt);

// The highest valid index is lLbound + cElements - 1: for 3 elements from 0 it is 2, and for an
// empty array from 0 it is -1.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    VARTYPE vt;  // element type (what FADF_HAVEVARTYPE would hold)
    SAFEARRAYBOUND rgsabound[1];
};

// One-dimensional arrays of plain values (bytes, integers, doubles) are what the system passes.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** target);
// Locks the array while the pointer is in use; pair each successful call with
// SafeArrayUnaccessData, as a locked array cannot be destroyed.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// Dimensions count from 1, so a vector is asked about dimension 1.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
// index points to one LONG per dimension, counted from that dimension's lower bound rather than
// from 0.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);

namespace com {

// Owns one VARIANT; clears it when it goes.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const VARIANT& other) {
        // VariantCopy first clears its target, so the raw fields must be made empty before it
        // runs.
        VariantInit(this);
        VariantCopy(this, &other);
    }
    // The cast selects the VARIANT overload; without it the constructor would delegate to itself.
    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept {
        *static_cast<VARIANT*>(this) = other;
        // Ownership has passed with the bits, so the source is reset, not cleared. Clearing it
        // would free the text or release the interface now held here.
        VariantInit(&other);
    }
    Variant& operator=(const Variant& other) {
        if (this != &other) VariantCopy(this, &other);
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        // Without this test, moving a variant onto itself would clear the value before copying it.
        if (this != &other) {
            VariantClear(this);
            *static_cast<VARIANT*>(this) = other;
            VariantInit(&other);
        }
        return *this;
    }
    ~Variant() { VariantClear(this); }

    static Variant Null() {
        Variant v;
        v.vt = VT_NULL;
        return v;
    }
    // The makers are named because several value types are aliases: VARIANT_BOOL and SHORT are
    // both 16-bit integers, and DATE is a double. Overloaded constructors could not tell which vt
    // was meant.
    static Variant FromI2(SHORT value) {
        Variant v;
        v.vt = VT_I2;
        v.iVal = value;
        return v;
    }
    static Variant FromI4(LONG value) {
        Variant v;
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    static Variant FromR8(DOUBLE value) {
        Variant v;
        v.vt = VT_R8;
        v.dblVal = value;
        return v;
    }
    static Variant FromCy(CY value) {
        Variant v;
        v.vt = VT_CY;
        v.cyVal = value;
        return v;
    }
    static Variant FromDate(DATE value) {
        Variant v;
        v.vt = VT_DATE;
        v.date = value;
        return v;
    }
    static Variant FromBool(bool value) {
        Variant v;
        v.vt = VT_BOOL;
        // Stores -1 for true, so that a receiver comparing with VARIANT_TRUE gets a match; a plain
        // conversion of the bool would store 1.
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    // Takes a copy of the text.
    static Variant FromBstr(BSTR text);
    static Variant FromUtf8(const char* utf8);
    // Takes one new reference.
    static Variant FromDispatch(IDispatch* object);
    static Variant FromUnknown(IUnknown* object);

    // The caller takes over the contents and must clear them; the destructor here then finds an
    // empty variant.
    VARIANT Detach() {
        VARIANT v = *this;
        VariantInit(this);
        return v;
    }
    // For an [out] argument: clears what was held and lends the slot.
    VARIANT* Out() {
        // The callee overwrites the slot without freeing it, so a value still held would leak.
        // After the clear, the slot is also a valid empty variant if the callee fails without
        // writing.
        VariantClear(this);
        return this;
    }
};

}  // namespace com
