/*
 * Cuts Jet-style SQL into tokens, adapts some of it to the way values are stored, and works out
 * the types of a select list. JetStatement tokenizes once on construction and collects the table
 * names; Rewritten and SelectListTypes then work from those tokens and ask SchemaTypes for column
 * types. Rewritten exchanges single tokens and copies the rest as it stands, while SelectListTypes
 * hands each list item to an ExpressionTyper, a small recursive-descent parser. Tokens are views
 * into the SQL passed in, so that text must outlive the statement.
 */
#include "jet_sql.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "ado/engine_error.h"
#include "schema_types.h"

namespace ado {

namespace {

// The cast matters: isspace is undefined for negative values, which bytes above 0x7F have where
// char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so a UTF-8 name stays one word.
bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordPart(char c) { return IsWordStart(c) || IsDigit(c) || c == '$'; }

// The given word must be in capitals, as only the token's side is converted. A bracketed name such
// as [FROM] keeps its brackets in the text and so does not match the keyword.
bool IsWord(const Token& token, std::string_view word) {
    if (token.kind != Token::Word || token.text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(token.text[i])) != word[i]) return false;
    return true;
}

bool IsSymbol(const Token& token, std::string_view symbol) {
    return token.kind == Token::Symbol && token.text == symbol;
}

bool IsComparison(const Token& token) {
    if (token.kind != Token::Symbol) return false;
    for (std::string_view op : {"=", "<>", "<", ">", "<=", ">=", "!="})
        if (token.text == op) return true;
    return false;
}

// Strips one pair of brackets: "[Unit Price]" gives "Unit Price". A name whose closing bracket is
// missing is returned unchanged.
std::string ColumnName(std::string_view word) {
    if (word.size() >= 2 && word.front() == '[' && word.back() == ']')
        return std::string(word.substr(1, word.size() - 2));
    return std::string(word);
}

// The non-blank tokens, which is what the rules below look at.
std::vector<const Token*> Significant(const std::vector<Token>& tokens) {
    std::vector<const Token*> significant;
    for (const Token& token : tokens)
        if (token.kind != Token::Space) significant.push_back(&token);
    return significant;
}

// Orders the numeric types by width for Promote; 0 marks a type that arithmetic cannot use, such
// as text or Empty.
int Rank(FieldType type) {
    switch (type) {
        case FieldType::TinyInt:
        case FieldType::Boolean:
            return 1;
        case FieldType::SmallInt:
            return 2;
        case FieldType::Integer:
            return 3;
        case FieldType::Currency:
            return 4;
        case FieldType::Single:
            return 5;
        case FieldType::Double:
            return 6;
        default:
            return 0;
    }
}

[[noreturn]] void MoneyArithmetic() {
    throw EngineError(kUnsupported, "money may only be multiplied by a number in a result column");
}

// Types one select-list expression from its tokens; Empty where the type cannot be told.
class ExpressionTyper {
public:
    // Keeps references, so the tokens, schema and tables must outlive it. pos_ is not rewound, so
    // one object serves one call of Type().
    ExpressionTyper(const std::vector<const Token*>& tokens, SchemaTypes& schema,
                    const std::vector<std::string>& tables)
        : tokens_(tokens), schema_(schema), tables_(tables) {}

    FieldType Type() {
        FieldType type = Sum();
        // Tokens left over mean the parser did not understand the whole expression, so the type
        // found for its first part is not trusted.
        return pos_ == tokens_.size() ? type : FieldType::Empty;
    }

private:
    const Token* Peek() const { return pos_ < tokens_.size() ? tokens_[pos_] : nullptr; }
    bool Accept(std::string_view symbol) {
        if (Peek() && IsSymbol(*Peek(), symbol)) {
            ++pos_;
            return true;
        }
        return false;
    }

    // The higher rank wins: Integer with Double gives Double. An operand of rank 0 makes the
    // result Empty, which then carries on through the rest of the expression.
    static FieldType Promote(FieldType a, FieldType b) {
        if (Rank(a) == 0 || Rank(b) == 0) return FieldType::Empty;
        // An exception to the ranking, by which Single (5) would win over Currency (4).
        if ((a == FieldType::Currency && b == FieldType::Single) ||
            (a == FieldType::Single && b == FieldType::Currency))
            return FieldType::Double;
        FieldType wider = Rank(a) >= Rank(b) ? a : b;
        // Yes/No and Byte count as Integer in arithmetic.
        return Rank(wider) == 1 ? FieldType::SmallInt : wider;
    }

    // Sum calls Product, which calls Unary and then Primary, so * and / bind tighter than + and -.
    // In 2 + 3 * 1.5 the product is Double first, and Integer with Double then gives Double.
    FieldType Sum() {
        FieldType type = Product();
        while (Peek() && (IsSymbol(*Peek(), "+") || IsSymbol(*Peek(), "-"))) {
            ++pos_;
            FieldType right = Product();
            // Money is stored scaled; adding a plain number to it would be off by 10,000.
            if ((type == FieldType::Currency) != (right == FieldType::Currency)) MoneyArithmetic();
            type = Promote(type, right);
        }
        return type;
    }

    FieldType Product() {
        FieldType type = Unary();
        for (;;) {
            if (Accept("*")) {
                FieldType right = Unary();
                // Both factors carry the scale of 10,000, so the product would carry it twice: 2 *
                // 3 is stored as 20000 * 30000 = 600000000, which reads back as 60000 instead of
                // 6.
                if (type == FieldType::Currency && right == FieldType::Currency) MoneyArithmetic();
                type = Promote(type, right);
            } else if (Accept("/")) {
                FieldType right = Unary();
                if (type == FieldType::Currency || right == FieldType::Currency) MoneyArithmetic();
                // Division gives Double even for two integers. Promote is called just to find out
                // whether both sides are numeric.
                type =
                    Promote(type, right) == FieldType::Empty ? FieldType::Empty : FieldType::Double;
            } else {
                return type;
            }
        }
    }

    FieldType Unary() {
        if (Accept("-") || Accept("+")) return Unary();
        return Primary();
    }

    FieldType Primary() {
        const Token* token = Peek();
        if (!token) return FieldType::Empty;
        ++pos_;
        switch (token->kind) {
            case Token::Number:
                // "3" is Integer, "3.0" and "3e2" are Double. A sign is a token of its own,
                // already taken by Unary.
                return token->text.find_first_of(".eE") == std::string_view::npos
                           ? FieldType::Integer
                           : FieldType::Double;
            case Token::String:
                return FieldType::VarWChar;
            case Token::Placeholder:
                return FieldType::Empty;
            case Token::Symbol:
                if (IsSymbol(*token, "(")) {
                    FieldType inner = Sum();
                    return Accept(")") ? inner : FieldType::Empty;
                }
                return FieldType::Empty;
            case Token::Word:
                break;
            case Token::Space:
                return FieldType::Empty;
        }
        // The token after a word decides what it is: "(" makes it a function, "." a qualifier,
        // anything else a column.
        if (Accept("(")) return Function(*token);
        std::string column = ColumnName(token->text);
        if (Accept(".")) {
            const Token* name = Peek();
            if (!name || name->kind != Token::Word) return FieldType::Empty;
            ++pos_;
            // The qualifier is dropped: for orders.price the schema is asked for price among all
            // the statement's tables.
            column = ColumnName(name->text);
        }
        return schema_.ColumnType(tables_, column);
    }

    // After "name(": the aggregates the statements use.
    FieldType Function(const Token& name) {
        if (IsWord(name, "COUNT")) {
            // The argument is skipped, not typed, since the * in COUNT(*) is no expression and the
            // result is Integer whatever is counted.
            SkipToClose();
            return FieldType::Integer;
        }
        if (IsWord(name, "SUM") || IsWord(name, "MAX")) {
            FieldType inner = Sum();
            if (!Accept(")")) return FieldType::Empty;
            // Jet sums small integers as Long.
            if (IsWord(name, "SUM") && Rank(inner) >= 1 && Rank(inner) <= 2)
                return FieldType::Integer;
            return inner;
        }
        SkipToClose();
        return FieldType::Empty;
    }

    // Starts inside one open parenthesis and stops just past its partner. For COUNT((a)) the depth
    // runs 1, 2, 1, 0. Without a partner it stops at the end of the tokens.
    void SkipToClose() {
        for (int depth = 1; Peek() && depth > 0; ++pos_) {
            if (IsSymbol(*Peek(), "(")) ++depth;
            if (IsSymbol(*Peek(), ")")) --depth;
        }
    }

    const std::vector<const Token*>& tokens_;
    SchemaTypes& schema_;
    const std::vector<std::string>& tables_;
    std::size_t pos_ = 0;
};

}  // namespace

// Each character lands in exactly one token, blanks and comments included, so joining the token
// texts gives the input back. Rewritten depends on that.
std::vector<Token> Tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    tokens.reserve(sql.size() / 2 + 1);
    const std::size_t n = sql.size();
    std::size_t i = 0;
    // Yields a zero character past the end, so the lookaheads below need no bounds checks of their
    // own.
    auto at = [&](std::size_t k) { return k < n ? sql[k] : '\0'; };
    while (i < n) {
        const std::size_t start = i;
        const char c = sql[i];
        Token::Kind kind = Token::Symbol;
        if (IsSpace(c)) {
            while (i < n && IsSpace(sql[i])) ++i;
            kind = Token::Space;
        } else if (c == '-' && at(i + 1) == '-') {
            while (i < n && sql[i] != '\n') ++i;
            // Comments count as blanks, which hides them from the rules that work on significant
            // tokens. The newline is left for the next token.
            kind = Token::Space;
        } else if (c == '/' && at(i + 1) == '*') {
            std::size_t end = sql.find("*/", i + 2);
            // An unclosed comment takes the rest of the text, as do an unclosed string and an
            // unclosed bracket below.
            i = end == std::string_view::npos ? n : end + 2;
            kind = Token::Space;
        } else if (c == '\'' || c == '"') {
            for (++i; i < n; ++i) {
                if (sql[i] != c) continue;
                // A doubled quote stands for one quote inside the string, so 'it''s' is a single
                // token.
                if (at(i + 1) != c) break;
                ++i;
            }
            i = i < n ? i + 1 : n;
            kind = Token::String;
        } else if (c == '[') {
            std::size_t end = sql.find(']', i);
            i = end == std::string_view::npos ? n : end + 1;
            kind = Token::Word;
        } else if (IsDigit(c) || (c == '.' && IsDigit(at(i + 1)))) {
            while (IsDigit(at(i))) ++i;
            if (at(i) == '.')
                for (++i; IsDigit(at(i));) ++i;
            // The e belongs to the number only if digits follow, directly or after a sign: 1e5 and
            // 1e-5 are one token each, while 1em splits into 1 and em.
            if ((at(i) == 'e' || at(i) == 'E') &&
                (IsDigit(at(i + 1)) ||
                 ((at(i + 1) == '+' || at(i + 1) == '-') && IsDigit(at(i + 2))))) {
                i += 2;
                while (IsDigit(at(i))) ++i;
            }
            kind = Token::Number;
        } else if (IsWordStart(c)) {
            while (i < n && IsWordPart(sql[i])) ++i;
            kind = Token::Word;
        } else if (c == '?') {
            for (++i; IsDigit(at(i));) ++i;
            kind = Token::Placeholder;
        } else {
            // Two-character operators are tried first, or <= would become < and = and IsComparison
            // would see the wrong operator.
            std::string_view two = sql.substr(i, 2);
            bool pair = two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "==" ||
                        two == "||";
            i += pair ? 2 : 1;
        }
        tokens.push_back({kind, sql.substr(start, i - start)});
    }
    return tokens;
}

// Turns a decimal literal into the stored integer, the amount times 10,000, working on the digits
// rather than through floating point, so nothing is lost to binary fractions: "12.5" gives
// "125000".
std::string ScaledMoneyLiteral(bool negative, std::string_view digits) {
    if (digits.find_first_of("eE") != std::string_view::npos)
        throw EngineError(kUnsupported, "money literal with an exponent: " + std::string(digits));
    std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // One side of the point may be missing, so ".5" and "2." are accepted; a lone "." is not.
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction))
        throw EngineError(kUnsupported, "not a money literal: " + std::string(digits));

    constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / 10000;
    std::int64_t units = 0;
    for (char d : whole) {
        units = units * 10 + (d - '0');
        if (units > kMaxWhole)
            throw EngineError(kValueOutOfRange, "money literal too large: " + std::string(digits));
    }
    std::int64_t fourths = 0;
    // Missing places count as zero: the fraction "5" becomes 5000.
    for (std::size_t k = 0; k < 4; ++k)
        fourths = fourths * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    units = units * 10000 + fourths;
    // Further digits round to the nearest unit, exact halves to the even one: 1.23455 goes from
    // 12345 up to 12346, 1.23445 stays at 12344, and 1.234451 lies above the half and becomes
    // 12345.
    if (fraction.size() > 4) {
        std::string_view rest = fraction.substr(4);
        bool above = rest[0] > '5' ||
                     (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
        bool half = rest[0] == '5' && !above;
        if (above || (half && units % 2 != 0)) ++units;
    }
    // Handled apart so that a negative amount rounded to nothing does not come out as "-0".
    if (units == 0) return "0";
    return (negative ? "-" : "") + std::to_string(units);
}

JetStatement::JetStatement(std::string_view sql) : sql_(sql), tokens_(Tokenize(sql)) {
    std::vector<const Token*> significant = Significant(tokens_);
    // Takes the name that follows each of these keywords. A "(" there, as in FROM (SELECT ..., is
    // passed over, and the inner FROM supplies its own table.
    for (std::size_t k = 0; k + 1 < significant.size(); ++k) {
        const Token& token = *significant[k];
        if ((IsWord(token, "FROM") || IsWord(token, "UPDATE") || IsWord(token, "INTO") ||
             IsWord(token, "JOIN")) &&
            significant[k + 1]->kind == Token::Word)
            tables_.push_back(ColumnName(significant[k + 1]->text));
    }
}

// A cheap look at the raw text, without tokenizing. True is no promise of a change: each
// comparison operator contains one of these characters, but most comparisons need no rewriting.
bool JetStatement::MayNeedRewriting(std::string_view sql) {
    if (sql.find_first_of("=<>") != std::string_view::npos) return true;
    std::size_t start = sql.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && sql.size() - start >= 6 &&
           UpperAscii(sql.substr(start, 6)) == "DELETE";
}

std::string JetStatement::Rewritten(SchemaTypes& schema) const {
    // One slot per token. An unset slot keeps the token's text, whereas an empty string removes
    // it, so the two must not be confused.
    std::vector<std::optional<std::string>> replacement(tokens_.size());
    auto indexOf = [&](const Token* token) {
        // Valid because Significant returns pointers into tokens_ itself, not into a copy.
        return static_cast<std::size_t>(token - &tokens_[0]);
    };
    std::vector<const Token*> sig = Significant(tokens_);

    if (sig.size() >= 2 && IsWord(*sig[0], "DELETE") && IsSymbol(*sig[1], "*")) {
        std::size_t star = indexOf(sig[1]);
        replacement[star] = "";
        // The blank after the star goes too, so "DELETE * FROM t" becomes "DELETE FROM t" with a
        // single space.
        if (star + 1 < tokens_.size() && tokens_[star + 1].kind == Token::Space)
            replacement[star + 1] = "";
    }

    const bool update = !sig.empty() && IsWord(*sig[0], "UPDATE");
    // Inside SET an = assigns, after WHERE it compares; the Yes/No rule below applies to
    // assignments only.
    bool inSet = false;
    for (std::size_t k = 0; k + 2 < sig.size(); ++k) {
        const Token& name = *sig[k];
        if (update && IsWord(name, "SET")) inSet = true;
        if (IsWord(name, "WHERE")) inSet = false;
        if (name.kind != Token::Word || !IsComparison(*sig[k + 1])) continue;
        std::size_t literal = k + 2;
        const Token* sign = nullptr;
        // The tokenizer splits a sign from its number, so the literal may be one token further on.
        if ((IsSymbol(*sig[literal], "-") || IsSymbol(*sig[literal], "+")) &&
            literal + 1 < sig.size()) {
            sign = sig[literal];
            ++literal;
        }
        if (sig[literal]->kind != Token::Number) continue;

        FieldType type = schema.ColumnType(tables_, ColumnName(name.text));
        std::optional<std::string> value;
        if (type == FieldType::Currency) {
            value = ScaledMoneyLiteral(sign && sign->text == "-", sig[literal]->text);
        } else if (type == FieldType::Boolean && inSet && sig[k + 1]->text == "=") {
            // Only zeros and a point mean No, so 0 and 0.0 become 0. Any other number becomes -1,
            // the value Jet uses for Yes: SET done = 1 turns into SET done = -1.
            bool zero = sig[literal]->text.find_first_not_of("0.") == std::string_view::npos;
            value = zero ? "0" : "-1";
        }
        if (!value) continue;
        // The sign's token is emptied because the new value brings its own: price = -1.5 on a
        // money column becomes price = -15000, not --15000, which would begin a comment.
        if (sign) replacement[indexOf(sign)] = "";
        replacement[indexOf(sig[literal])] = std::move(*value);
    }

    bool rewritten = false;
    for (const std::optional<std::string>& text : replacement) rewritten = rewritten || text;
    if (!rewritten) return std::string(sql_);
    std::string sql;
    sql.reserve(sql_.size() + 16);
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        if (replacement[i]) {
            sql += *replacement[i];
        } else {
            sql += tokens_[i].text;
        }
    }
    return sql;
}

// Gives one type per result column, in order, with Empty where it is unknown. An empty list means
// that nothing can be said, either because this is no SELECT or because of a star.
std::vector<FieldType> JetStatement::SelectListTypes(SchemaTypes& schema) const {
    std::vector<const Token*> sig = Significant(tokens_);
    if (sig.empty() || !IsWord(*sig[0], "SELECT")) return {};
    std::size_t k = 1;
    if (k < sig.size() && (IsWord(*sig[k], "DISTINCT") || IsWord(*sig[k], "ALL"))) ++k;

    std::vector<std::vector<const Token*>> items(1);
    // Commas and FROM count only outside parentheses, so the arguments of a function call and the
    // FROM of a nested SELECT stay within their item.
    for (int depth = 0; k < sig.size(); ++k) {
        const Token& token = *sig[k];
        if (IsSymbol(token, "(")) ++depth;
        if (IsSymbol(token, ")")) --depth;
        if (depth == 0 && IsWord(token, "FROM")) break;
        if (depth == 0 && IsSymbol(token, ",")) {
            items.emplace_back();
            continue;
        }
        items.back().push_back(&token);
    }

    std::vector<FieldType> types;
    for (std::vector<const Token*>& item : items) {
        // A * or t.* stands for an unknown number of columns, so the positions of all types would
        // be uncertain and the whole list is given up.
        if (!item.empty() && IsSymbol(*item.back(), "*")) return {};
        // Cuts off the alias: in price * 2 AS total the last two tokens go, and price * 2 is left
        // to be typed.
        if (item.size() >= 2 && IsWord(*item[item.size() - 2], "AS")) item.resize(item.size() - 2);
        types.push_back(ExpressionTyper(item, schema, tables_).Type());
    }
    return types;
}

}  // namespace ado
