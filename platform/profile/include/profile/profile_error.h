// A settings file that cannot be read or replaced.
#pragma once

#include <stdexcept>
#include <string>

namespace profile {

class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace profile
