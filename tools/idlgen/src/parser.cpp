#include "parser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lexer.h"

namespace idlgen {
namespace {

struct Attribute {
    std::string name;
    std::string value;
    bool hasValue = false;
    int line = 0;
};
using Attributes = std::vector<Attribute>;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Names the generated C++ cannot use for members or parameters.
bool IsCppKeyword(const std::string& name) {
    static const std::set<std::string> keywords = {
        "alignas",     "alignof",      "and",        "asm",
        "auto",        "bool",         "break",      "case",
        "catch",       "char",         "class",      "const",
        "constexpr",   "continue",     "default",    "delete",
        "do",          "double",       "else",       "enum",
        "explicit",    "export",       "extern",     "false",
        "float",       "for",          "friend",     "goto",
        "if",          "inline",       "int",        "long",
        "mutable",     "namespace",    "new",        "noexcept",
        "not",         "nullptr",      "operator",   "or",
        "private",     "protected",    "public",     "register",
        "return",      "short",        "signed",     "sizeof",
        "static",      "struct",       "switch",     "template",
        "this",        "throw",        "true",       "try",
        "typedef",     "typeid",       "typename",   "union",
        "unsigned",    "using",        "virtual",    "void",
        "volatile",    "while",        "xor",        "concept",
        "requires",    "co_await",     "co_return",  "co_yield",
        "char8_t",     "char16_t",     "char32_t",   "wchar_t",
        "consteval",   "constinit",    "decltype",   "static_assert",
        "static_cast", "dynamic_cast", "const_cast", "reinterpret_cast",
        "thread_local"};
    return keywords.count(name) != 0;
}

bool ParseHex(const std::string& text, std::size_t digits, std::uint64_t* value) {
    if (text.size() != digits) return false;
    *value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        *value = *value * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

bool ParseGuid(const std::string& text, Guid* guid) {
    // XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, '-');) parts.push_back(part);
    if (parts.size() != 5) return false;
    std::uint64_t a, b, c, d, e;
    if (!ParseHex(parts[0], 8, &a) || !ParseHex(parts[1], 4, &b) || !ParseHex(parts[2], 4, &c) ||
        !ParseHex(parts[3], 4, &d) || !ParseHex(parts[4], 12, &e))
        return false;
    guid->data1 = static_cast<std::uint32_t>(a);
    guid->data2 = static_cast<std::uint16_t>(b);
    guid->data3 = static_cast<std::uint16_t>(c);
    guid->data4[0] = static_cast<std::uint8_t>(d >> 8);
    guid->data4[1] = static_cast<std::uint8_t>(d);
    for (int i = 0; i < 6; ++i) guid->data4[2 + i] = static_cast<std::uint8_t>(e >> (40 - 8 * i));
    return true;
}

bool SameGuid(const Guid& a, const Guid& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 && a.data4 == b.data4;
}

class Parser {
public:
    Parser(const std::string& file, const std::string& text, const ImportLoader& loadImport)
        : lexer_(file, text), loadImport_(loadImport) {}

    std::unique_ptr<Description> Parse();

private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        lexer_.Fail(line, message);
    }
    Token Expect(TokenKind kind, const char* what);
    void ExpectSymbol(const char* symbol);
    bool PeekSymbol(const char* symbol);
    bool PeekWord(const char* word);
    void SkipOptionalSemicolon();

    Attributes ParseAttributes();
    void CheckAttributes(const Attributes& attributes, const std::set<std::string>& allowed,
                         const char* where);
    const Attribute* Find(const Attributes& attributes, const char* name) const;
    Guid RequireUuid(const Attributes& attributes, int line, const std::string& what);

    void ParseImport();
    void ParseLibraryBody();
    void ParseInterface(const Attributes& attributes, int line);
    Member ParseMember();
    Param ParseParam();
    TypeRef ParseType(int* line);
    void ParseCoClass(const Attributes& attributes, int line);
    void ParseEnum();
    void ParseConst();
    Enumerator ParseValue(const std::string& what, std::int64_t low, std::int64_t high);

    // Checks that need the whole description.
    void Resolve();
    void ResolveInterface(Interface& interface, std::set<const Interface*>& visiting);
    void CheckMember(const Interface& interface, Member& member);
    void CheckWrapperNames(const Interface& interface);
    void ResolveForwarding(Interface& interface);

    mutable Lexer lexer_;
    const ImportLoader& loadImport_;
    std::unique_ptr<Description> description_ = std::make_unique<Description>();
    int libraryLine_ = 0;
    int nameLine_ = 0;
    std::set<const Interface*> resolved_;
};

Token Parser::Expect(TokenKind kind, const char* what) {
    Token token = lexer_.Next();
    if (token.kind != kind) {
        std::string found =
            token.kind == TokenKind::End ? "the end of the file" : "'" + token.text + "'";
        Fail(token.line, std::string("expected ") + what + ", found " + found);
    }
    return token;
}

void Parser::ExpectSymbol(const char* symbol) {
    Token token = lexer_.Next();
    if (token.kind != TokenKind::Symbol || token.text != symbol) {
        std::string found =
            token.kind == TokenKind::End ? "the end of the file" : "'" + token.text + "'";
        Fail(token.line, std::string("expected '") + symbol + "', found " + found);
    }
}

bool Parser::PeekSymbol(const char* symbol) {
    const Token& token = lexer_.Peek();
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

bool Parser::PeekWord(const char* word) {
    const Token& token = lexer_.Peek();
    return token.kind == TokenKind::Identifier && token.text == word;
}

void Parser::SkipOptionalSemicolon() {
    if (PeekSymbol(";")) lexer_.Next();
}

Attributes Parser::ParseAttributes() {
    Attributes attributes;
    if (!PeekSymbol("[")) return attributes;
    lexer_.Next();
    for (;;) {
        Token name = Expect(TokenKind::Identifier, "an attribute");
        Attribute attribute{name.text, {}, false, name.line};
        if (PeekSymbol("(")) {
            lexer_.Next();
            attribute.hasValue = true;
            if (name.text == "uuid" || name.text == "version" || name.text == "id") {
                attribute.value = lexer_.RawUntilClose();
            } else {
                Token value = lexer_.Next();
                if (value.kind != TokenKind::String && value.kind != TokenKind::Identifier)
                    Fail(value.line, "expected the value of " + name.text + "(...)");
                attribute.value = value.text;
                ExpectSymbol(")");
            }
        }
        for (const auto& earlier : attributes)
            if (earlier.name == attribute.name)
                Fail(attribute.line, "attribute '" + attribute.name + "' is given twice");
        attributes.push_back(std::move(attribute));
        if (PeekSymbol(",")) {
            lexer_.Next();
            continue;
        }
        ExpectSymbol("]");
        return attributes;
    }
}

void Parser::CheckAttributes(const Attributes& attributes, const std::set<std::string>& allowed,
                             const char* where) {
    static const std::set<std::string> withValue = {"uuid",   "version",         "helpstring",
                                                    "progid", "pointer_default", "forwards"};
    for (const auto& attribute : attributes) {
        if (attribute.name == "id")
            Fail(attribute.line, "id(...) is not accepted: dispatch ids follow the slot order");
        if (!allowed.count(attribute.name))
            Fail(attribute.line, "attribute '" + attribute.name + "' is not accepted on " + where);
        bool needsValue = withValue.count(attribute.name) != 0;
        if (needsValue && !attribute.hasValue)
            Fail(attribute.line, "attribute '" + attribute.name + "' needs a value");
        if (!needsValue && attribute.hasValue)
            Fail(attribute.line, "attribute '" + attribute.name + "' takes no value");
    }
}

const Attribute* Parser::Find(const Attributes& attributes, const char* name) const {
    for (const auto& attribute : attributes)
        if (attribute.name == name) return &attribute;
    return nullptr;
}

Guid Parser::RequireUuid(const Attributes& attributes, int line, const std::string& what) {
    const Attribute* uuid = Find(attributes, "uuid");
    if (!uuid) Fail(line, what + " has no uuid(...)");
    Guid guid;
    if (!ParseGuid(uuid->value, &guid))
        Fail(uuid->line, "malformed uuid '" + uuid->value +
                             "' (expected XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)");
    return guid;
}

std::unique_ptr<Description> Parser::Parse() {
    description_->file = lexer_.file();
    while (PeekWord("import")) ParseImport();
    int attributesLine = lexer_.Peek().line;
    Attributes attributes = ParseAttributes();
    Token keyword = Expect(TokenKind::Identifier, "'library'");
    if (keyword.text != "library")
        Fail(keyword.line, "expected 'library', found '" + keyword.text + "'");
    libraryLine_ = keyword.line;
    CheckAttributes(attributes, {"uuid", "version", "helpstring"}, "a library");
    description_->uuid = RequireUuid(attributes, attributesLine, "the library");
    description_->majorVersion = 1;
    if (const Attribute* version = Find(attributes, "version")) {
        std::size_t dot = version->value.find('.');
        std::string major = version->value.substr(0, dot);
        std::string minor = dot == std::string::npos ? "0" : version->value.substr(dot + 1);
        auto digits = [](const std::string& s) {
            return !s.empty() && s.size() <= 4 && std::all_of(s.begin(), s.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        };
        if (!digits(major) || !digits(minor))
            Fail(version->line,
                 "malformed version '" + version->value + "' (expected MAJOR.MINOR)");
        description_->majorVersion = std::stoi(major);
        description_->minorVersion = std::stoi(minor);
    }
    if (const Attribute* help = Find(attributes, "helpstring"))
        description_->helpString = help->value;
    description_->libraryName = Expect(TokenKind::Identifier, "the library's name").text;
    ExpectSymbol("{");
    ParseLibraryBody();
    ExpectSymbol("}");
    SkipOptionalSemicolon();
    Token end = lexer_.Next();
    if (end.kind != TokenKind::End)
        Fail(end.line, "unexpected '" + end.text + "' after the library");
    Resolve();
    return std::move(description_);
}

void Parser::ParseImport() {
    Token keyword = lexer_.Next();
    Token name = Expect(TokenKind::String, "the imported file's name");
    ExpectSymbol(";");
    auto imported = loadImport_(name.text, lexer_.file(), keyword.line);
    for (const auto& earlier : description_->imports)
        if (earlier->name == imported->name)
            Fail(keyword.line, "description '" + imported->name + "' is imported twice");
    description_->imports.push_back(std::move(imported));
}

void Parser::ParseLibraryBody() {
    for (;;) {
        if (PeekSymbol("}")) return;
        const Token& next = lexer_.Peek();
        if (next.kind == TokenKind::End) Fail(next.line, "the library is not closed by '}'");
        if (PeekWord("import")) {
            ParseImport();
            continue;
        }
        if (PeekWord("name")) {
            int line = lexer_.Next().line;
            if (nameLine_)
                Fail(line, "name is given twice (first at line " + std::to_string(nameLine_) + ")");
            nameLine_ = line;
            Token value = Expect(TokenKind::String, "the module name in quotes");
            if (!IsIdentifier(value.text))
                Fail(value.line, "name \"" + value.text + "\" is no identifier");
            description_->name = value.text;
            ExpectSymbol(";");
            continue;
        }
        if (PeekWord("typedef") || PeekWord("enum")) {
            ParseEnum();
            continue;
        }
        if (PeekWord("const")) {
            ParseConst();
            continue;
        }
        int attributesLine = next.line;
        Attributes attributes = ParseAttributes();
        Token keyword = Expect(TokenKind::Identifier, "'interface' or 'coclass'");
        if (keyword.text == "interface") {
            if (attributes.empty()) {
                // A forward declaration: every interface is forward-declared anyway.
                Token name = Expect(TokenKind::Identifier, "the interface's name");
                (void)name;
                if (PeekSymbol(";")) {
                    lexer_.Next();
                    continue;
                }
                Fail(keyword.line,
                     "interface " + name.text + " has no attributes (object, uuid(...))");
            }
            ParseInterface(attributes, attributesLine);
        } else if (keyword.text == "coclass") {
            ParseCoClass(attributes, attributesLine);
        } else {
            Fail(keyword.line, "expected 'interface' or 'coclass', found '" + keyword.text + "'");
        }
    }
}

void Parser::ParseInterface(const Attributes& attributes, int line) {
    CheckAttributes(attributes,
                    {"object", "uuid", "dual", "helpstring", "oleautomation", "nonextensible",
                     "pointer_default", "forwards"},
                    "an interface");
    Interface interface;
    interface.library = description_->name;
    Token name = Expect(TokenKind::Identifier, "the interface's name");
    interface.name = name.text;
    interface.line = name.line;
    interface.uuid = RequireUuid(attributes, line, "interface " + name.text);
    interface.dual = Find(attributes, "dual") != nullptr;
    if (const Attribute* forwards = Find(attributes, "forwards")) {
        interface.forwardsTo = forwards->value;
        interface.forwardsLine = forwards->line;
    }
    if (!Find(attributes, "object"))
        Fail(line, "interface " + name.text + " is not marked [object]");
    if (!PeekSymbol(":"))
        Fail(lexer_.Peek().line, "interface " + name.text + " names no base interface");
    lexer_.Next();
    interface.baseName = Expect(TokenKind::Identifier, "the base interface").text;
    ExpectSymbol("{");
    while (!PeekSymbol("}")) {
        if (lexer_.Peek().kind == TokenKind::End)
            Fail(lexer_.Peek().line, "interface " + name.text + " is not closed by '}'");
        interface.members.push_back(ParseMember());
    }
    lexer_.Next();
    SkipOptionalSemicolon();
    description_->interfaces.push_back(std::move(interface));
}

Member Parser::ParseMember() {
    Attributes attributes = ParseAttributes();
    CheckAttributes(attributes, {"propget", "propput", "propputref", "helpstring"}, "a member");
    Member member;
    int kinds = 0;
    if (Find(attributes, "propget")) member.kind = MemberKind::PropertyGet, ++kinds;
    if (Find(attributes, "propput")) member.kind = MemberKind::PropertyPut, ++kinds;
    if (Find(attributes, "propputref")) member.kind = MemberKind::PropertyPutRef, ++kinds;
    Token result = Expect(TokenKind::Identifier, "'HRESULT'");
    if (kinds > 1) Fail(result.line, "a member is one of propget, propput and propputref");
    if (result.text != "HRESULT")
        Fail(result.line, "members return HRESULT, not '" + result.text + "'");
    Token name = Expect(TokenKind::Identifier, "the member's name");
    member.name = name.text;
    member.line = name.line;
    if (IsCppKeyword(member.name))
        Fail(name.line, "member name '" + member.name + "' is a C++ keyword");
    ExpectSymbol("(");
    if (PeekWord("void")) {
        lexer_.Next();
    } else if (!PeekSymbol(")")) {
        for (;;) {
            member.params.push_back(ParseParam());
            if (!PeekSymbol(",")) break;
            lexer_.Next();
        }
    }
    ExpectSymbol(")");
    ExpectSymbol(";");
    return member;
}

Param Parser::ParseParam() {
    int line = lexer_.Peek().line;
    Attributes attributes = ParseAttributes();
    CheckAttributes(attributes, {"in", "out", "retval"}, "a parameter");
    Param param;
    param.in = Find(attributes, "in") != nullptr;
    param.out = Find(attributes, "out") != nullptr;
    param.retval = Find(attributes, "retval") != nullptr;
    if (!param.in && !param.out) param.in = true;  // MIDL's default direction
    param.type = ParseType(&line);
    Token name = Expect(TokenKind::Identifier, "the parameter's name");
    param.name = name.text;
    param.line = name.line;
    if (IsCppKeyword(param.name))
        Fail(name.line, "parameter name '" + param.name + "' is a C++ keyword");
    return param;
}

TypeRef Parser::ParseType(int* line) {
    Token word = Expect(TokenKind::Identifier, "a parameter type");
    *line = word.line;
    TypeRef type;
    static const std::map<std::string, BaseType> simple = {
        {"BSTR", BaseType::Bstr},         {"short", BaseType::Short},
        {"long", BaseType::Long},         {"int", BaseType::Long},
        {"BYTE", BaseType::Byte},         {"DATE", BaseType::Date},
        {"CURRENCY", BaseType::Currency}, {"VARIANT_BOOL", BaseType::Bool},
        {"double", BaseType::Double},     {"float", BaseType::Float},
        {"VARIANT", BaseType::Variant}};
    if (word.text == "unsigned") {
        Token next = Expect(TokenKind::Identifier, "'char'");
        if (next.text != "char") Fail(next.line, "unsupported type 'unsigned " + next.text + "'");
        type.base = BaseType::Byte;
    } else if (auto found = simple.find(word.text); found != simple.end()) {
        type.base = found->second;
    } else {
        type.base = BaseType::Interface;
        type.interfaceName = word.text;
    }
    while (PeekSymbol("*")) {
        lexer_.Next();
        ++type.pointers;
    }
    return type;
}

void Parser::ParseCoClass(const Attributes& attributes, int line) {
    CheckAttributes(attributes, {"uuid", "helpstring", "progid"}, "a coclass");
    CoClass coclass;
    Token name = Expect(TokenKind::Identifier, "the coclass's name");
    coclass.name = name.text;
    coclass.line = name.line;
    coclass.uuid = RequireUuid(attributes, line, "coclass " + name.text);
    if (const Attribute* help = Find(attributes, "helpstring")) coclass.helpString = help->value;
    if (const Attribute* progid = Find(attributes, "progid")) {
        if (!IsIdentifier(progid->value))
            Fail(progid->line,
                 "progid \"" + progid->value +
                     "\" must be a plain name: the library name and version are added");
        coclass.progId = progid->value;
    }
    ExpectSymbol("{");
    while (!PeekSymbol("}")) {
        if (lexer_.Peek().kind == TokenKind::End)
            Fail(lexer_.Peek().line, "coclass " + name.text + " is not closed by '}'");
        Attributes entryAttributes = ParseAttributes();
        CheckAttributes(entryAttributes, {"default", "source"}, "a coclass entry");
        Token keyword = Expect(TokenKind::Identifier, "'interface'");
        if (keyword.text != "interface")
            Fail(keyword.line, "expected 'interface', found '" + keyword.text + "'");
        ClassEntry entry;
        Token interface = Expect(TokenKind::Identifier, "an interface name");
        entry.interfaceName = interface.text;
        entry.line = interface.line;
        entry.isDefault = Find(entryAttributes, "default") != nullptr;
        entry.isSource = Find(entryAttributes, "source") != nullptr;
        ExpectSymbol(";");
        coclass.entries.push_back(std::move(entry));
    }
    lexer_.Next();
    SkipOptionalSemicolon();
    description_->coclasses.push_back(std::move(coclass));
}

// A whole number, decimal or 0x hexadecimal, optionally negative, within [low, high]; a
// hexadecimal one may also be given as its unsigned 32-bit pattern (0x800A0BCD).
Enumerator Parser::ParseValue(const std::string& what, std::int64_t low, std::int64_t high) {
    bool negative = false;
    if (PeekSymbol("-")) {
        lexer_.Next();
        negative = true;
    }
    Token number = Expect(TokenKind::Number, "a number");
    Enumerator value;
    value.line = number.line;
    const std::string& text = number.text;
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = hex ? text.substr(2) : text;
    std::uint64_t magnitude = 0;
    bool valid = !digits.empty() && digits.size() <= (hex ? 8u : 10u);
    for (char c : digits) {
        if (!valid) break;
        int digit;
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = c - '0';
        else if (hex && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            valid = false, digit = 0;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (!valid) Fail(number.line, "malformed number '" + text + "'");
    value.hex = hex && !negative;
    value.value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    bool inRange = value.value >= low && value.value <= high;
    // A 32-bit pattern written in hexadecimal stands for the negative number it is.
    if (!inRange && value.hex && low < 0 && high == INT32_MAX && magnitude <= UINT32_MAX) {
        value.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        inRange = true;
    }
    if (!inRange)
        Fail(number.line, "value " + std::string(negative ? "-" : "") + text + " of " + what +
                              " is out of range");
    return value;
}

// `typedef enum Name { A = 1, B, C = -1 } Name;` or `enum Name { ... };`: codes of 32 bits; an
// enumerator without a value follows the one before it (the first is 0).
void Parser::ParseEnum() {
    bool typedefed = lexer_.Next().text == "typedef";
    if (typedefed) {
        Token keyword = Expect(TokenKind::Identifier, "'enum'");
        if (keyword.text != "enum")
            Fail(keyword.line, "typedef is accepted for enum only, not '" + keyword.text + "'");
    }
    Enum declared;
    Token name = Expect(TokenKind::Identifier, "the enum's name");
    declared.name = name.text;
    declared.line = name.line;
    ExpectSymbol("{");
    std::int64_t next = 0;
    while (!PeekSymbol("}")) {
        Token enumerator = Expect(TokenKind::Identifier, "an enumerator");
        Enumerator value;
        if (PeekSymbol("=")) {
            lexer_.Next();
            value = ParseValue(enumerator.text, INT32_MIN, INT32_MAX);
        } else {
            if (next > INT32_MAX)
                Fail(enumerator.line, "value of " + enumerator.text + " is out of range");
            value.value = next;
        }
        value.name = enumerator.text;
        value.line = enumerator.line;
        next = value.value + 1;
        declared.values.push_back(std::move(value));
        if (!PeekSymbol(",")) break;
        lexer_.Next();
    }
    ExpectSymbol("}");
    if (declared.values.empty()) Fail(name.line, "enum " + name.text + " has no enumerator");
    if (typedefed) {
        Token alias = Expect(TokenKind::Identifier, "the enum's name again");
        if (alias.text != name.text)
            Fail(alias.line,
                 "typedef names enum " + name.text + " as " + alias.text + ": give it one name");
    }
    ExpectSymbol(";");
    description_->enums.push_back(std::move(declared));
}

// `const short X = 1;`, `const long X = -1;`, `const HRESULT X = 0x800A0BCD;`.
void Parser::ParseConst() {
    lexer_.Next();
    Token type = Expect(TokenKind::Identifier, "the constant's type");
    Constant constant;
    std::int64_t low = INT32_MIN, high = INT32_MAX;
    if (type.text == "short") {
        constant.type = ConstType::Short;
        low = INT16_MIN;
        high = INT16_MAX;
    } else if (type.text == "long" || type.text == "int") {
        constant.type = ConstType::Long;
    } else if (type.text == "HRESULT") {
        constant.type = ConstType::Hresult;
    } else {
        Fail(type.line, "constants are short, long or HRESULT, not '" + type.text + "'");
    }
    Token name = Expect(TokenKind::Identifier, "the constant's name");
    ExpectSymbol("=");
    constant.value = ParseValue(name.text, low, high);
    constant.value.name = name.text;
    constant.value.line = name.line;
    ExpectSymbol(";");
    description_->constants.push_back(std::move(constant));
}

void Parser::Resolve() {
    Description& d = *description_;
    if (d.name.empty()) Fail(libraryLine_, "library " + d.libraryName + " gives no name \"...\";");
    if (d.helpString.empty())
        d.helpString = d.name + " " + std::to_string(d.majorVersion) + "." +
                       std::to_string(d.minorVersion) + " Type Library";
    for (auto& interface : d.interfaces) interface.library = d.name;
    for (const auto& imported : d.imports)
        if (imported->name == d.name)
            Fail(libraryLine_,
                 "imported " + imported->file + " has this description's name \"" + d.name + "\"");

    // Names and identifiers are unique across the description and what it imports.
    std::map<std::string, int> names;
    for (const auto& imported : d.imports)
        for (const auto& interface : imported->interfaces) names[interface.name] = -1;
    auto declare = [&](const std::string& name, int line) {
        auto [it, fresh] = names.emplace(name, line);
        if (fresh) return;
        if (it->second < 0) Fail(line, name + " is already declared by an imported description");
        Fail(line, name + " is declared twice (first at line " + std::to_string(it->second) + ")");
    };
    std::vector<std::pair<const Guid*, std::pair<std::string, int>>> guids;
    auto uniqueGuid = [&](const Guid& guid, const std::string& name, int line) {
        for (const auto& [other, where] : guids)
            if (SameGuid(*other, guid))
                Fail(line, "uuid of " + name + " is the one of " + where.first + " (line " +
                               std::to_string(where.second) + ")");
        guids.push_back({&guid, {name, line}});
    };
    uniqueGuid(d.uuid, "library " + d.libraryName, libraryLine_);
    for (const auto& interface : d.interfaces) {
        if (interface.name == "IUnknown" || interface.name == "IDispatch")
            Fail(interface.line, interface.name + " is built in");
        declare(interface.name, interface.line);
        uniqueGuid(interface.uuid, interface.name, interface.line);
    }
    for (const auto& coclass : d.coclasses) {
        declare(coclass.name, coclass.line);
        uniqueGuid(coclass.uuid, coclass.name, coclass.line);
    }
    // Codes share the one name space of the generated header with everything else.
    for (const auto& imported : d.imports) {
        for (const auto& declared : imported->enums) {
            names.emplace(declared.name, -1);
            for (const auto& value : declared.values) names.emplace(value.name, -1);
        }
        for (const auto& constant : imported->constants) names.emplace(constant.value.name, -1);
    }
    for (const auto& declared : d.enums) {
        declare(declared.name, declared.line);
        for (const auto& value : declared.values) declare(value.name, value.line);
    }
    for (const auto& constant : d.constants) declare(constant.value.name, constant.value.line);

    std::set<const Interface*> visiting;
    for (auto& interface : d.interfaces) ResolveInterface(interface, visiting);

    for (auto& coclass : d.coclasses) {
        int defaults = 0, defaultSources = 0, plain = 0;
        std::set<std::string> listed;
        for (auto& entry : coclass.entries) {
            entry.target = d.FindInterface(entry.interfaceName);
            if (!entry.target)
                Fail(entry.line,
                     "coclass " + coclass.name + " names unknown interface " + entry.interfaceName);
            if (!listed.insert(entry.interfaceName).second)
                Fail(entry.line,
                     "coclass " + coclass.name + " lists " + entry.interfaceName + " twice");
            if (entry.isSource) {
                if (entry.isDefault && ++defaultSources > 1)
                    Fail(entry.line,
                         "coclass " + coclass.name + " has two default source interfaces");
            } else {
                ++plain;
                if (entry.isDefault && ++defaults > 1)
                    Fail(entry.line, "coclass " + coclass.name + " has two default interfaces");
            }
        }
        if (plain == 0) Fail(coclass.line, "coclass " + coclass.name + " answers no interface");
    }
    for (auto& interface : d.interfaces)
        if (!interface.forwardsTo.empty()) ResolveForwarding(interface);
}

void Parser::ResolveInterface(Interface& interface, std::set<const Interface*>& visiting) {
    if (resolved_.count(&interface)) return;
    if (!visiting.insert(&interface).second)
        Fail(interface.line, "interface " + interface.name + " derives from itself");
    if (interface.baseName == "IUnknown") {
        interface.firstSlot = 3;
    } else if (interface.baseName == "IDispatch") {
        interface.firstSlot = 7;
        interface.dispatch = true;
    } else {
        const Interface* base = description_->FindInterface(interface.baseName);
        if (!base)
            Fail(interface.line, "interface " + interface.name +
                                     " derives from unknown interface " + interface.baseName);
        // Bases from this description are resolved first; imported ones already are.
        for (auto& candidate : description_->interfaces)
            if (&candidate == base) ResolveInterface(candidate, visiting);
        interface.base = base;
        interface.dispatch = base->dispatch;
        interface.firstSlot = base->firstSlot + static_cast<int>(base->members.size());
    }
    if (interface.dual && !interface.dispatch)
        Fail(interface.line, "dual interface " + interface.name + " must derive from IDispatch");

    // Members of the whole chain, by lower-case name: a property's get and put share one id.
    struct Known {
        int dispid;
        std::set<MemberKind> kinds;
        int line;
    };
    std::map<std::string, Known> known;
    std::vector<const Interface*> chain;
    for (const Interface* base = interface.base; base; base = base->base) chain.push_back(base);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& member : (*it)->members) {
            auto& entry = known[Lower(member.name)];
            entry.dispid = member.dispid;
            entry.kinds.insert(member.kind);
            entry.line = -1;
        }
    int slot = interface.firstSlot;
    for (auto& member : interface.members) {
        member.slot = slot++;
        CheckMember(interface, member);
        auto [it, fresh] =
            known.emplace(Lower(member.name), Known{member.slot - 6, {}, member.line});
        Known& entry = it->second;
        if (!fresh) {
            bool property = member.kind != MemberKind::Method;
            bool earlierProperty = !entry.kinds.count(MemberKind::Method);
            std::string where =
                entry.line < 0 ? "in a base interface" : "at line " + std::to_string(entry.line);
            if (!property || !earlierProperty)
                Fail(member.line,
                     "member " + member.name + " is declared twice (first " + where + ")");
            if (entry.kinds.count(member.kind))
                Fail(member.line, "property " + member.name +
                                      " has two members of one kind (first " + where + ")");
        }
        entry.kinds.insert(member.kind);
        member.dispid = entry.dispid;
    }
    CheckWrapperNames(interface);
    visiting.erase(&interface);
    resolved_.insert(&interface);
}

void Parser::CheckMember(const Interface& interface, Member& member) {
    std::set<std::string> names;
    const std::string what = interface.name + "::" + member.name;
    for (std::size_t i = 0; i < member.params.size(); ++i) {
        Param& param = member.params[i];
        TypeRef& type = param.type;
        if (!names.insert(Lower(param.name)).second)
            Fail(param.line, "parameter " + param.name + " of " + what + " is given twice");
        if (type.base == BaseType::Interface) {
            if (type.interfaceName != "IUnknown" && type.interfaceName != "IDispatch") {
                const Interface* target = description_->FindInterface(type.interfaceName);
                if (!target) Fail(param.line, "unknown type '" + type.interfaceName + "'");
                type.target = target;
            }
        }
        bool isInterface = type.base == BaseType::Interface;
        int valuePointers = isInterface ? 1 : 0;
        if (param.retval && !param.out)
            Fail(param.line, "parameter " + param.name + " is [retval] but not [out]");
        if (param.retval && i + 1 != member.params.size())
            Fail(param.line, "[retval] parameter " + param.name + " must be the last one");
        if (param.out) {
            if (type.pointers != valuePointers + 1)
                Fail(param.line, "[out] parameter " + param.name + " must be a " +
                                     (isInterface ? "'" + type.interfaceName + "**'" : "pointer"));
        } else if (type.pointers != valuePointers) {
            Fail(param.line, "[in] parameter " + param.name +
                                 (isInterface ? " must be a '" + type.interfaceName + "*'"
                                              : " must not be a pointer"));
        }
    }
    auto last = member.params.empty() ? nullptr : &member.params.back();
    switch (member.kind) {
        case MemberKind::Method:
            break;
        case MemberKind::PropertyGet:
            if (!last || !last->retval)
                Fail(member.line,
                     "property get " + what + " needs an [out, retval] parameter last");
            for (const auto& param : member.params)
                if (&param != last && param.out)
                    Fail(param.line, "property get " + what + " has [out] parameter " + param.name);
            break;
        case MemberKind::PropertyPut:
        case MemberKind::PropertyPutRef:
            if (!last)
                Fail(member.line, "property put " + what + " needs its value as a parameter");
            for (const auto& param : member.params)
                if (param.out)
                    Fail(param.line, "property put " + what + " has [out] parameter " + param.name);
            if (member.kind == MemberKind::PropertyPutRef && last->type.base != BaseType::Interface)
                Fail(last->line, "propputref " + what + " takes an interface pointer");
            break;
    }
}

// A member is handed on when the class's default interface has a member of its name and kind
// whose parameters agree in type and direction, position by position (names may differ). Any
// other member is the hand class's to write: it has rules of its own (and the compiler insists
// on it, since the base leaves it pure).
void Parser::ResolveForwarding(Interface& interface) {
    const CoClass* target = description_->FindCoClass(interface.forwardsTo);
    if (!target)
        Fail(interface.forwardsLine,
             "interface " + interface.name + " forwards to unknown class " + interface.forwardsTo);
    const Interface* targetInterface = target->DefaultInterface();
    if (targetInterface == &interface)
        Fail(interface.forwardsLine, "interface " + interface.name + " forwards to itself");
    interface.forwardClass = target;
    auto sameParams = [](const Member& a, const Member& b) {
        if (a.params.size() != b.params.size()) return false;
        for (std::size_t k = 0; k < a.params.size(); ++k) {
            const Param& x = a.params[k];
            const Param& y = b.params[k];
            if (x.type.base != y.type.base || x.type.pointers != y.type.pointers ||
                x.type.interfaceName != y.type.interfaceName || x.in != y.in || x.out != y.out ||
                x.retval != y.retval)
                return false;
        }
        return true;
    };
    int forwarded = 0;
    for (auto& member : interface.members)
        for (const Interface* i = targetInterface; i && !member.forwardTo; i = i->base)
            for (const auto& candidate : i->members)
                if (candidate.name == member.name && candidate.kind == member.kind &&
                    sameParams(member, candidate)) {
                    member.forwardTo = &candidate;
                    ++forwarded;
                    break;
                }
    if (forwarded == 0)
        Fail(interface.forwardsLine, "interface " + interface.name + " forwards to " +
                                         target->name + " but shares no member with " +
                                         targetInterface->name);
}

// The client wrappers name members after them: gets as GetX, puts as PutX, references as
// PutRefX; two of them must not meet. (One that meets a member of the reference class itself
// is left out by the writer.)
void Parser::CheckWrapperNames(const Interface& interface) {
    std::map<std::string, std::string> used;
    std::vector<const Interface*> chain;
    for (const Interface* i = &interface; i; i = i->base) chain.insert(chain.begin(), i);
    for (const Interface* owner : chain)
        for (const auto& member : owner->members) {
            std::string wrapper = member.name;
            if (member.kind == MemberKind::PropertyGet) wrapper = "Get" + member.name;
            if (member.kind == MemberKind::PropertyPut) wrapper = "Put" + member.name;
            if (member.kind == MemberKind::PropertyPutRef) wrapper = "PutRef" + member.name;
            std::string what = owner->name + "::" + member.name;
            auto [it, fresh] = used.emplace(wrapper, what);
            if (!fresh)
                Fail(owner == &interface ? member.line : interface.line,
                     "client wrapper " + wrapper + " of " + what + " meets the one of " +
                         it->second);
        }
}

std::string ReadFile(const std::string& path, const std::string& from, int line) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (from.empty()) throw IdlError(path, 0, "cannot read the file");
        throw IdlError(from, line, "cannot read " + path);
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

std::unique_ptr<Description> ParseDescription(const std::string& file, const std::string& text,
                                              const ImportLoader& loadImport) {
    Parser parser(file, text, loadImport);
    return parser.Parse();
}

std::unique_ptr<Description> ParseDescriptionFile(const std::string& path,
                                                  const std::vector<std::string>& searchDirs,
                                                  std::vector<std::string>* filesRead) {
    namespace fs = std::filesystem;
    auto active = std::make_shared<std::vector<std::string>>();
    std::function<std::unique_ptr<Description>(const std::string&, const std::string&, int)> load;
    auto parseFile = [&](const std::string& file, const std::string& from, int line) {
        std::string canonical = fs::weakly_canonical(file).string();
        if (std::find(active->begin(), active->end(), canonical) != active->end())
            throw IdlError(from, line, "import of " + file + " closes a cycle");
        std::string text = ReadFile(file, from, line);
        if (filesRead) filesRead->push_back(file);
        active->push_back(canonical);
        auto description = ParseDescription(file, text, load);
        active->pop_back();
        return description;
    };
    load = [&](const std::string& name, const std::string& from, int line) {
        std::vector<fs::path> candidates{fs::path(from).parent_path() / name};
        for (const auto& dir : searchDirs) candidates.push_back(fs::path(dir) / name);
        for (const auto& candidate : candidates)
            if (fs::is_regular_file(candidate)) return parseFile(candidate.string(), from, line);
        throw IdlError(from, line, "imported description \"" + name + "\" is not found");
    };
    return parseFile(path, "", 0);
}

}  // namespace idlgen
