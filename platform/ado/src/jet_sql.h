// The Jet dialect, in the one place where it differs from SQLite's:
//
// (1) "DELETE * FROM t" loses its "*".
// (2) A number compared with a CURRENCY column (col = -1, col < 0) is in money units, so it
//     is scaled to the stored 1/10,000 (-1 -> -10000).
// (3) A number assigned to a Yes/No column in UPDATE ... SET (PriceChanged = 1) is true or
//     false, so a non-zero number becomes -1.
// Nothing else is rewritten. The result columns of expressions (SUM, Count, Max, products)
// are typed from the columns they are made of, since SQLite declares no type for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ado/value.h"

namespace ado {

class SchemaTypes;

struct Token {
    enum Kind { Word, Number, String, Symbol, Placeholder, Space };
    Kind kind;
    std::string_view text;
};

std::vector<Token> Tokenize(std::string_view sql);

// "-1.5" -> "-15000": a decimal money literal as a count of 1/10,000, rounded half to even
// past four decimals. Throws EngineError for a form that is not a plain decimal.
std::string ScaledMoneyLiteral(bool negative, std::string_view digits);

class JetStatement {
public:
    // The text must outlive the statement: its tokens refer to it.
    explicit JetStatement(std::string_view sql);

    // False when no rule can apply (no comparison, not a DELETE), so the text goes to SQLite
    // as it is, untokenized: most INSERTs.
    static bool MayNeedRewriting(std::string_view sql);

    // The text to hand to SQLite.
    std::string Rewritten(SchemaTypes& schema) const;
    // The type of each item of the select list, Empty where it cannot be told; no items for a
    // statement that is not a SELECT or whose list holds "*".
    std::vector<FieldType> SelectListTypes(SchemaTypes& schema) const;

    // The tables named after FROM, UPDATE, INTO and JOIN.
    const std::vector<std::string>& Tables() const { return tables_; }

private:
    std::string_view sql_;
    std::vector<Token> tokens_;
    std::vector<std::string> tables_;
};

}  // namespace ado
