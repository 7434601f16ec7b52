/*
 * Converts a KeyTree to the text of the registry file and back. Formatting goes depth-first
 * through the roots, writing a bracketed path line for a key and a name=data line for each of its
 * values. Parsing goes line by line: a path line selects or creates a key, and the value lines
 * after it belong to that key. The two directions must change together, since the parser has to
 * accept whatever the formatter writes. When parsing fails, the tree may already hold the lines
 * before the bad one.
 */
#include "registry_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace registry {

namespace {

void AppendQuoted(std::string* out, const std::string& text) {
    *out += '"';
    // Unsigned, so the bytes of non-ASCII UTF-8 text do not turn negative and pass the control
    // character test below; they are written as they are.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                *out += "\\\"";
                break;
            // The backslash starts an escape, so it must be doubled: C:\new is written as C:\\new
            // and does not come back with a line break in it.
            case '\\':
                *out += "\\\\";
                break;
            // The parser cuts the file at line breaks before it looks at quotes, so a raw one
            // would split the value in two.
            case '\n':
                *out += "\\n";
                break;
            case '\r':
                *out += "\\r";
                break;
            case '\t':
                *out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    // Four characters and a NUL: byte 1 becomes \x01. A zero byte becomes \x00, so
                    // text holding one still passes the parser's ban on raw NUL bytes.
                    char escaped[5];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                    *out += escaped;
                } else {
                    *out += static_cast<char>(c);
                }
        }
    }
    *out += '"';
}

void AppendHex(std::string* out, const std::vector<BYTE>& data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        // The comma goes before all bytes but the first, so 1 and 255 give 01,ff and empty data
        // gives nothing.
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
        *out += byte;
    }
}

void AppendValue(std::string* out, const RegistryValue& value) {
    if (value.name.empty())
        *out += '@';
    else
        AppendQuoted(out, value.name);
    *out += '=';
    std::string text(value.data.begin(), value.data.end());
    switch (value.type) {
        case REG_SZ:
            AppendQuoted(out, text);
            break;
        case REG_EXPAND_SZ:
            *out += "expand:";
            AppendQuoted(out, text);
            break;
        case REG_DWORD:
            // A REG_DWORD of another length cannot be written as one number. It drops to the hex
            // form with its type: bytes 1, 2, 3 become hex(4):01,02,03 and keep both length and
            // type.
            if (value.data.size() == 4) {
                DWORD number;
                // Copies the bytes in the machine's own order, as ParseData does on the way back;
                // a stored 10 is written as dword:0000000a.
                std::memcpy(&number, value.data.data(), 4);
                char digits[16];
                std::snprintf(digits, sizeof digits, "dword:%08x", number);
                *out += digits;
                break;
            }
            [[fallthrough]];
        default:
            if (value.type == REG_BINARY) {
                *out += "hex:";
            } else {
                char prefix[24];
                // At most 8 type digits, so prefix and NUL need 15 of the 24 bytes.
                std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
                *out += prefix;
            }
            AppendHex(out, value.data);
    }
    *out += '\n';
}

void AppendKey(std::string* out, const RegistryKey& key, const std::string& path, bool isRoot) {
    // A root exists in every tree, so one without values needs no line. Any other key is written
    // even when empty, or it would vanish at the next load.
    if (!isRoot || !key.values.empty()) {
        *out += "\n[" + path + "]\n";
        for (const auto& value : key.values) AppendValue(out, value);
    }
    // The map is sorted by folded name, which gives equal trees the same key order, while the path
    // uses the stored name and so keeps its case.
    for (const auto& [folded, subkey] : key.subkeys)
        AppendKey(out, *subkey, path + "\\" + subkey->name, false);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted, escaped text at the front of *rest and removes it from *rest.
bool TakeQuoted(std::string_view* rest, std::string* text, std::string* error) {
    if (rest->empty() || rest->front() != '"') {
        *error = "expected a quoted text";
        return false;
    }
    text->clear();
    std::size_t i = 1;
    for (; i < rest->size(); ++i) {
        char c = (*rest)[i];
        if (c == '"') break;
        if (c != '\\') {
            *text += c;
            continue;
        }
        // A backslash at the very end leaves i at the size, which the check after the loop reports
        // as unterminated.
        if (++i == rest->size()) break;
        switch ((*rest)[i]) {
            case '"':
                *text += '"';
                break;
            case '\\':
                *text += '\\';
                break;
            case 'n':
                *text += '\n';
                break;
            case 'r':
                *text += '\r';
                break;
            case 't':
                *text += '\t';
                break;
            case 'x': {
                // Tests the bound for both digits at once; a failed high digit makes low -1 too,
                // so one test covers both. \x41 gives 4 * 16 + 1 = 65.
                int high = i + 2 < rest->size() ? HexDigit((*rest)[i + 1]) : -1;
                int low = high >= 0 ? HexDigit((*rest)[i + 2]) : -1;
                if (low < 0) {
                    *error = "bad \\x escape";
                    return false;
                }
                *text += static_cast<char>(high * 16 + low);
                // Passes the two digits; the loop's own step then moves beyond them.
                i += 2;
                break;
            }
            default:
                *error = "unknown escape";
                return false;
        }
    }
    if (i >= rest->size()) {
        *error = "unterminated quoted text";
        return false;
    }
    // Drops the closing quote too, so after the name in "a"="b" the rest starts at the equals
    // sign.
    rest->remove_prefix(i + 1);
    return true;
}

// Leaves *rest untouched on a mismatch, so ParseData can try one prefix after another.
bool TakePrefix(std::string_view* rest, std::string_view prefix) {
    if (rest->substr(0, prefix.size()) != prefix) return false;
    rest->remove_prefix(prefix.size());
    return true;
}

bool ParseHexBytes(std::string_view text, std::vector<BYTE>* data, std::string* error) {
    data->clear();
    // An empty list is valid: it is what AppendHex writes for a value without data.
    if (text.empty()) return true;
    // Each step covers two digits and a comma. In 01,ff the byte at 0 is 1, the comma is at 2, the
    // byte at 3 is 255, and 3 + 2 equals the size, which ends the list. A trailing comma fails,
    // since no digits follow it.
    for (std::size_t i = 0;; i += 3) {
        int high = i + 1 < text.size() ? HexDigit(text[i]) : -1;
        int low = high >= 0 ? HexDigit(text[i + 1]) : -1;
        if (low < 0) {
            *error = "bad hex byte list";
            return false;
        }
        data->push_back(static_cast<BYTE>(high * 16 + low));
        if (i + 2 == text.size()) return true;
        if (text[i + 2] != ',') {
            *error = "bad hex byte list";
            return false;
        }
    }
}

// The two text forms go on to the shared check for leftovers at the end; the dword and hex forms
// use up the whole rest themselves and return early.
bool ParseData(std::string_view rest, RegistryValue* value, std::string* error) {
    std::string text;
    if (!rest.empty() && rest.front() == '"') {
        value->type = REG_SZ;
        if (!TakeQuoted(&rest, &text, error)) return false;
    } else if (TakePrefix(&rest, "expand:")) {
        value->type = REG_EXPAND_SZ;
        if (!TakeQuoted(&rest, &text, error)) return false;
    } else if (TakePrefix(&rest, "dword:")) {
        // Eight hex digits are 32 bits, so the sum below cannot overflow.
        if (rest.empty() || rest.size() > 8) {
            *error = "a dword needs 1 to 8 hex digits";
            return false;
        }
        DWORD number = 0;
        for (char c : rest) {
            if (HexDigit(c) < 0) {
                *error = "a dword needs 1 to 8 hex digits";
                return false;
            }
            // For 1f: 0 * 16 + 1 = 1, then 1 * 16 + 15 = 31.
            number = number * 16 + HexDigit(c);
        }
        value->type = REG_DWORD;
        value->data.resize(4);
        std::memcpy(value->data.data(), &number, 4);
        return true;
    } else if (TakePrefix(&rest, "hex:")) {
        value->type = REG_BINARY;
        return ParseHexBytes(rest, &value->data, error);
    } else if (TakePrefix(&rest, "hex(")) {
        std::size_t close = rest.find("):");
        // close is also the number of type digits, so it must be 1 to 8. For hex(7):61,00 it is 1,
        // the type is 7 and the bytes start at offset 3.
        if (close == 0 || close == std::string_view::npos || close > 8) {
            *error = "bad hex(type) prefix";
            return false;
        }
        DWORD type = 0;
        for (char c : rest.substr(0, close)) {
            if (HexDigit(c) < 0) {
                *error = "bad hex(type) prefix";
                return false;
            }
            type = type * 16 + HexDigit(c);
        }
        value->type = type;
        return ParseHexBytes(rest.substr(close + 2), &value->data, error);
    } else {
        *error = "unknown value data";
        return false;
    }
    if (!rest.empty()) {
        *error = "text after the value";
        return false;
    }
    value->data.assign(text.begin(), text.end());
    return true;
}

}  // namespace

std::string FormatRegistryText(const KeyTree& tree) {
    std::string out = std::string(kRegistryHeader) + "\n";
    for (int i = 0; i < kRootCount; ++i) {
        Root root = static_cast<Root>(i);
        AppendKey(&out, tree.RootKey(root), RootName(root), true);
    }
    return out;
}

bool ParseRegistryText(const std::string& text, KeyTree* tree, int* line, std::string* error) {
    *line = 0;
    if (text.empty()) return true;  // a file someone created empty holds nothing yet
    if (text.find('\0') != std::string::npos) {
        *line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find('\0'), '\n'));
        *error = "binary data in a text file";
        return false;
    }
    RegistryKey* key = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line break; start then lands past the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string_view rest(text.data() + start, end - start);
        start = end + 1;
        ++*line;
        // Accepts files saved with CRLF line ends. Nothing of a value is lost, as the formatter
        // writes a carriage return as an escape.
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        if (*line == 1) {
            if (rest != kRegistryHeader) {
                *error = std::string("the first line is not \"") + kRegistryHeader + "\"";
                return false;
            }
            continue;
        }
        // Lines starting with a semicolon are not kept in the tree, so the next write of the file
        // drops them.
        if (rest.empty() || rest.front() == ';') continue;
        if (rest.front() == '[') {
            // Also catches a lone "[", so the line has at least two characters when 2 is
            // subtracted from its size.
            if (rest.back() != ']') {
                *error = "a key line must end in ']'";
                return false;
            }
            std::string path(rest.substr(1, rest.size() - 2));
            std::size_t cut = path.find('\\');
            Root root;
            if (!RootFromName(path.substr(0, cut), &root)) {
                *error = "unknown root key";
                return false;
            }
            std::vector<std::string> segments;
            if (cut != std::string::npos) {
                std::string below = path.substr(cut + 1);
                if (below.empty() || below.find("\\\\") != std::string::npos ||
                    below.back() == '\\' || !SplitKeyPath(below.c_str(), &segments)) {
                    *error = "bad key path";
                    return false;
                }
            }
            bool created;
            // Missing parents are created on the way, so their lines need not come first. A key
            // listed twice is the same key, and its values add up.
            key = tree->Create(root, segments, &created);
            continue;
        }
        if (!key) {
            *error = "a value before the first key";
            return false;
        }
        RegistryValue value;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else if (!TakeQuoted(&rest, &value.name, error)) {
            return false;
        }
        if (!TakePrefix(&rest, "=")) {
            *error = "expected '=' after the value name";
            return false;
        }
        if (!ParseData(rest, &value, error)) return false;
        // The search ignores ASCII case, so "Size" and "size" under one key are a duplicate, as
        // are two @ lines.
        if (key->FindValue(value.name)) {
            *error = "the value \"" + value.name + "\" appears twice";
            return false;
        }
        // Appending keeps the order of the file, which is the order of first writing.
        key->values.push_back(std::move(value));
    }
    return true;
}

}  // namespace registry
