// The files generated from one description named Lib: Lib.h (interfaces, identifiers, codes),
// Lib_typeinfo.cpp (what serves IDispatch), LibPtr.h (the raising client wrappers) and
// LibBases.h (what implementations build on).
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace idlgen {

std::string WriteHeader(const Description& description);
std::string WriteTypeInfo(const Description& description);
std::string WriteWrappers(const Description& description);
// LibBases.h: per interface its override list, a stub base and, for forwards(...), a
// forwarding base.
std::string WriteBases(const Description& description);

// The description's interfaces with every base ahead of what derives from it.
std::vector<const Interface*> BasesFirst(const Description& description);

}  // namespace idlgen
