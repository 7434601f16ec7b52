/*
 * Splits a connection string into key and value pairs and looks them up or writes them back. The
 * constructor does all the parsing and stores each pair both decoded and as written. Value reads
 * the decoded form, while Without joins the written form, so quotes and letter case survive.
 */
#include "connection_string.h"

#include <cctype>

namespace ado {

namespace {

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Stored keys are lower case and lookups compare exactly, so the key given to Value or Without
// must be lower case too. The cast is needed because tolower is undefined for the negative values
// a plain char can have.
std::string KeyOf(std::string_view text) {
    std::string key = Trimmed(text);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Expects trimmed text, as the quotes must be the first and last characters; blanks inside them
// are kept. Of a doubled quote one is copied and the other skipped, so "a""b" gives a"b. A value
// without a matching pair comes back unchanged.
std::string Unquoted(std::string value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front())
        return value;
    const char quote = value.front();
    std::string plain;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        plain += value[i];
        if (value[i] == quote && value[i + 1] == quote) ++i;
    }
    return plain;
}

}  // namespace

ConnectionString::ConnectionString(std::string_view text) {
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // One step past the end counts as a ';', so the last pair is stored without needing a
        // closing one.
        const char c = i < text.size() ? text[i] : ';';
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            // Quotes open only at the start of a value.
            std::string_view before = text.substr(start, i - start);
            std::size_t equals = before.find('=');
            // An apostrophe within a plain value, as in Data Source=it's.db, has text between it
            // and the '=' and so opens no quote; the next ';' still ends the pair.
            if (equals != std::string_view::npos && Trimmed(before.substr(equals + 1)).empty())
                quote = c;
            continue;
        }
        if (c != ';') continue;
        std::string_view pair = text.substr(start, i - start);
        start = i + 1;
        // The first '=' divides the pair, so a value may contain more of them: k=a=b gives a=b. A
        // piece without any is dropped.
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        pairs_.push_back({KeyOf(pair.substr(0, equals)), Unquoted(Trimmed(pair.substr(equals + 1))),
                          std::string(pair)});
    }
}

std::optional<std::string> ConnectionString::Value(std::string_view key) const {
    std::optional<std::string> value;
    for (const Pair& pair : pairs_)
        if (pair.key == key) value = pair.value;  // the last one counts
    return value;
}

std::string ConnectionString::Without(std::string_view key) const {
    std::string text;
    for (const Pair& pair : pairs_) {
        // Every pair with the key is left out, including earlier duplicates that Value would pass
        // over.
        if (pair.key == key) continue;
        if (!text.empty()) text += ';';
        text += Trimmed(pair.source);
    }
    return text;
}

}  // namespace ado
