// The connection string: "Provider=...;Data Source=...;Jet OLEDB:Database Password=...".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

class ConnectionString {
public:
    // Pairs split at ';' outside quotes; keys compare without case and surrounding blanks;
    // a value in "..." or '...' keeps its ';' and loses the quotes (a doubled quote is one).
    explicit ConnectionString(std::string_view text);

    std::optional<std::string> Value(std::string_view key) const;
    // The text again without the named key, so that a password is not handed back.
    std::string Without(std::string_view key) const;

private:
    struct Pair {
        std::string key;  // lower case
        std::string value;
        std::string source;  // the pair as written
    };
    std::vector<Pair> pairs_;
};

inline constexpr std::string_view kDataSourceKey = "data source";
inline constexpr std::string_view kDatabasePasswordKey = "jet oledb:database password";

}  // namespace ado
