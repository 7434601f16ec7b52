// The three files generated from one description named Lib: Lib.h (interfaces and identifiers),
// Lib_typeinfo.cpp (what serves IDispatch) and LibPtr.h (the raising client wrappers).
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace idlgen {

std::string WriteHeader(const Description& description);
std::string WriteTypeInfo(const Description& description);
std::string WriteWrappers(const Description& description);

// The description's interfaces with every base ahead of what derives from it.
std::vector<const Interface*> BasesFirst(const Description& description);

}  // namespace idlgen
