// The one error every strict text conversion throws.
#pragma once

#include <stdexcept>
#include <string>

namespace text {

// What could not be converted and at which offset of the input (bytes for GBK and UTF-8, code
// units for UTF-16). The message says both.
class EncodingError : public std::runtime_error {
public:
    EncodingError(const std::string& message, std::size_t offset)
        : std::runtime_error(message), offset_(offset) {}

    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace text
