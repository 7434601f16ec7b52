// A connection of this module opens another database file of its own folder with the password
// it was itself opened with, for a library that is handed one connection and must finish work
// in a neighbouring file (the user table's start, which finishes interrupted settlements).
// Not in the type library: only connections of this module answer it.
#pragma once

#include "ADODB.h"
#include "com/unknown.h"

namespace ado {

inline constexpr IID IID_IConnectionBeside{
    0x3C4B6E0A, 0x58D1, 0x4F7B, {0x9E, 0x21, 0x6A, 0x0D, 0x4C, 0x8B, 0x17, 0xE5}};

struct IConnectionBeside : IUnknown {
    // FileName is a plain file name ("Business.mdb"): no folder, no "..". The new connection
    // is open, with the cursor location of this one; the caller holds its one reference.
    // E_INVALIDARG for another name, the open's failure as Open gives it.
    virtual HRESULT STDMETHODCALLTYPE OpenBeside(BSTR FileName, _Connection** Connection) = 0;
};

}  // namespace ado

template <>
struct com::InterfaceTraits<ado::IConnectionBeside> {
    static constexpr const IID& iid = ado::IID_IConnectionBeside;
};
