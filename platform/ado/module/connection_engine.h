// How a command of this module reaches the engine behind a connection of this module. Not in
// the type library: a connection from anywhere else is not a connection here.
#pragma once

#include "com/unknown.h"

namespace ado {

class Database;

inline constexpr IID IID_IConnectionEngine{
    0x75DF94C4, 0xB935, 0x4AAA, {0x93, 0x4A, 0x8D, 0xF8, 0x89, 0xD9, 0xF2, 0x8F}};

struct IConnectionEngine : IUnknown {
    // Null while the connection is closed.
    virtual Database* Engine() = 0;
};

}  // namespace ado

template <>
struct com::InterfaceTraits<ado::IConnectionEngine> {
    static constexpr const IID& iid = ado::IID_IConnectionEngine;
};
