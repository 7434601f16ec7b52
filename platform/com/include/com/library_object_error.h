// A long-lived object of a library that could not be created: the status, the library and the
// class, so that a program's start-up can say what is missing and end in order.
#pragma once

#include <string>
#include <utility>

#include "com/ptr.h"

namespace com {

class LibraryObjectError : public ComError {
public:
    LibraryObjectError(HRESULT status, std::string library, std::string className)
        : ComError(status), library_(std::move(library)), className_(std::move(className)) {}
    const std::string& Library() const { return library_; }
    const std::string& ClassName() const { return className_; }

private:
    std::string library_;
    std::string className_;
};

}  // namespace com
