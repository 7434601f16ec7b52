#include "lexer.h"

#include <cctype>
#include <utility>

namespace idlgen {

IdlError::IdlError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + message) {}

Lexer::Lexer(std::string file, std::string text) : file_(std::move(file)), text_(std::move(text)) {}

void Lexer::Fail(int line, const std::string& message) const {
    throw IdlError(file_, line, message);
}

const Token& Lexer::Peek() {
    if (!peeked_) {
        next_ = Scan();
        peeked_ = true;
    }
    return next_;
}

Token Lexer::Next() {
    if (peeked_) {
        peeked_ = false;
        return std::move(next_);
    }
    return Scan();
}

void Lexer::SkipSpaceAndComments() {
    while (position_ < text_.size()) {
        char c = text_[position_];
        if (c == '\n') {
            ++line_;
            ++position_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++position_;
        } else if (text_.compare(position_, 2, "//") == 0) {
            while (position_ < text_.size() && text_[position_] != '\n') ++position_;
        } else if (text_.compare(position_, 2, "/*") == 0) {
            int start = line_;
            std::size_t end = text_.find("*/", position_ + 2);
            if (end == std::string::npos) Fail(start, "comment is not closed");
            for (std::size_t i = position_; i < end; ++i)
                if (text_[i] == '\n') ++line_;
            position_ = end + 2;
        } else {
            return;
        }
    }
}

Token Lexer::Scan() {
    SkipSpaceAndComments();
    Token token;
    token.line = line_;
    if (position_ >= text_.size()) return token;
    char c = text_[position_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t start = position_;
        while (
            position_ < text_.size() &&
            (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_'))
            ++position_;
        token.kind = TokenKind::Identifier;
        token.text = text_.substr(start, position_ - start);
        return token;
    }
    if (c == '"') {
        ++position_;
        std::string value;
        for (;;) {
            if (position_ >= text_.size() || text_[position_] == '\n')
                Fail(token.line, "text is not closed by '\"'");
            char d = text_[position_++];
            if (d == '"') break;
            if (d == '\\') {
                if (position_ >= text_.size()) Fail(token.line, "text is not closed by '\"'");
                char e = text_[position_++];
                if (e != '"' && e != '\\')
                    Fail(token.line, std::string("unknown escape '\\") + e + "'");
                d = e;
            } else if (static_cast<unsigned char>(d) < 0x20) {
                Fail(token.line, "control character in text");
            }
            value += d;
        }
        token.kind = TokenKind::String;
        token.text = std::move(value);
        return token;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        // A number with its letters (0x800A0BCD, 12); the parser reads its value.
        std::size_t start = position_;
        while (
            position_ < text_.size() &&
            (std::isalnum(static_cast<unsigned char>(text_[position_])) || text_[position_] == '_'))
            ++position_;
        token.kind = TokenKind::Number;
        token.text = text_.substr(start, position_ - start);
        return token;
    }
    static const std::string symbols = "[](){},;:*=-";
    if (symbols.find(c) != std::string::npos) {
        ++position_;
        token.kind = TokenKind::Symbol;
        token.text = std::string(1, c);
        return token;
    }
    Fail(line_, std::string("unexpected character '") + c + "'");
}

std::string Lexer::RawUntilClose() {
    // The caller has consumed the '(' and looked no further.
    if (peeked_) Fail(next_.line, "internal: raw text after a look-ahead");
    std::size_t end = text_.find_first_of(")\n", position_);
    if (end == std::string::npos || text_[end] != ')') Fail(line_, "expected ')' on the same line");
    std::string raw = text_.substr(position_, end - position_);
    position_ = end + 1;
    std::size_t first = raw.find_first_not_of(" \t\r");
    std::size_t last = raw.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
}

}  // namespace idlgen
