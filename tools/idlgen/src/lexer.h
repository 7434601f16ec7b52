// Splits a description into tokens, keeping the line of each for error messages.
#pragma once

#include <stdexcept>
#include <string>

namespace idlgen {

// A malformed description: "file:line: message".
class IdlError : public std::runtime_error {
public:
    IdlError(const std::string& file, int line, const std::string& message);
};

enum class TokenKind { End, Identifier, String, Number, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string file, std::string text);

    const Token& Peek();
    Token Next();
    // The raw text up to (not including) the closing parenthesis, which is consumed; for
    // uuid(...) and version(...), whose contents are no ordinary tokens.
    std::string RawUntilClose();

    const std::string& file() const { return file_; }
    [[noreturn]] void Fail(int line, const std::string& message) const;

private:
    void SkipSpaceAndComments();
    Token Scan();

    std::string file_;
    std::string text_;
    std::size_t position_ = 0;
    int line_ = 1;
    bool peeked_ = false;
    Token next_;
};

}  // namespace idlgen
