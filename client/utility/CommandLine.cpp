#include "utility/CommandLine.h"

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && blank(line[i])) ++i;
    if (i == n) return arguments;

    // The program's name: quotes toggle, backslashes are part of the path.
    std::string program;
    bool quoted = false;
    for (; i < n; ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && blank(c)) break;
        program += c;
    }
    arguments.push_back(program);

    for (;;) {
        while (i < n && blank(line[i])) ++i;
        if (i >= n) break;
        std::string argument;
        bool inQuotes = false;
        while (i < n) {
            const char c = line[i];
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == '\\') ++slashes, ++i;
                if (i < n && line[i] == '"') {
                    argument.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                // "" inside quotes is a literal quote.
                if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++i;
                continue;
            }
            if (!inQuotes && blank(c)) break;
            argument += c;
            ++i;
        }
        arguments.push_back(argument);
    }
    return arguments;
}
