// What the engine layer throws: the SQLite result code and a message for logs and tests.
#pragma once

#include <stdexcept>
#include <string>

namespace ado {

// Failures that are ours rather than the engine's, in the same code space as SQLite's result
// codes but above every extended one (those reach 2067 for a unique key, 1034 for fsync...).
inline constexpr int kFirstEngineCode = 0x100000;
enum EngineCode : int {
    kWrongPassword = kFirstEngineCode + 1,    // the database password does not match the file's
    kValueOutOfRange = kFirstEngineCode + 2,  // a stored or bound value does not fit its type
    kTypeMismatch = kFirstEngineCode + 3,     // a stored value cannot be read as its column's type
    kUnsupported = kFirstEngineCode + 4,      // a statement or call this layer does not offer
    kDatabaseInUse = kFirstEngineCode + 5,    // another program has the file open
    kNotExpectedDatabase = kFirstEngineCode + 6,  // a database, but not of the kind expected
};

class EngineError : public std::runtime_error {
public:
    // code: an extended SQLite result code or an EngineCode.
    EngineError(int code, const std::string& message);

    int Code() const { return code_; }
    // The primary SQLite code (the low byte of an extended one), or the EngineCode.
    int PrimaryCode() const { return code_ >= kFirstEngineCode ? code_ : (code_ & 0xff); }

private:
    int code_;
};

}  // namespace ado
