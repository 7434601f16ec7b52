// What the engine layer throws: the SQLite result code and a message for logs and tests.
#pragma once

#include <stdexcept>
#include <string>

namespace ado {

// Failures that are ours rather than the engine's, in the same code space as SQLite's
// primary result codes but above them.
enum EngineCode : int {
    kWrongPassword = 1001,    // the database password does not match the file's
    kValueOutOfRange = 1002,  // a stored or bound value does not fit its type
    kTypeMismatch = 1003,     // a stored value cannot be read as its column's type
    kUnsupported = 1004,      // a statement or call this layer does not offer
};

class EngineError : public std::runtime_error {
public:
    // code: an extended SQLite result code or an EngineCode.
    EngineError(int code, const std::string& message);

    int Code() const { return code_; }
    // The primary SQLite code (the low byte of an extended one), or the EngineCode.
    int PrimaryCode() const { return code_ >= 1000 ? code_ : (code_ & 0xff); }

private:
    int code_;
};

}  // namespace ado
