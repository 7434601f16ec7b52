/*
 * Feeds small descriptions, built as strings, to the parser and checks either the model that comes
 * back or the exact start of the error raised. Parse wraps a test's body in a fixed library head
 * and a closing brace, and answers imports from an in-memory map, so no file is read. ErrorOf runs
 * the same path and turns a raised IdlError into its text, which the table of malformed
 * descriptions compares. The remaining tests check slots, dispatch ids, names, constant values and
 * parameter directions on the parsed model.
 */
#include "parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lexer.h"

namespace {

using idlgen::Description;
using idlgen::MemberKind;

const char* kHead =
    "[uuid(11111111-2222-3333-4444-555555555555), version(1.0)]\n"  // line 1
    "library TESTLib {\n"                                           // line 2
    "    name \"Test\";\n";                                         // line 3

// Descriptions that others import, by file name.
std::map<std::string, std::string> gImports = {
    {"other.idl",
     "[uuid(11111111-2222-3333-4444-000000000000)]\n"
     "library OTHERLib {\n"
     "    name \"Other\";\n"
     "    [object, uuid(11111111-2222-3333-4444-000000000001), dual]\n"
     "    interface _Connection : IDispatch { HRESULT Close(); };\n"
     "};\n"},
};

// Returns the parsed library or lets IdlError through to the caller. The body holds only what
// stands inside the library block.
std::unique_ptr<Description> Parse(const std::string& body) {
    // The lambda captures the loader by reference and passes it on, so an imported description can
    // import others from the same map. It has to be a named std::function for that, and it lives
    // only until Parse returns.
    idlgen::ImportLoader loader = [&](const std::string& name, const std::string& from,
                                      int line) -> std::unique_ptr<Description> {
        auto found = gImports.find(name);
        // The error is placed at the import statement in the importing file, not in the file that
        // could not be found.
        if (found == gImports.end()) throw idlgen::IdlError(from, line, "no " + name);
        return idlgen::ParseDescription(name, found->second, loader);
    };
    return idlgen::ParseDescription("test.idl", kHead + body + "};\n", loader);
}

// A body that parses gives "no error", which matches none of the expected messages, so a missing
// check shows up as a failed comparison. Exceptions of other types are not caught here.
std::string ErrorOf(const std::string& body) {
    try {
        Parse(body);
    } catch (const idlgen::IdlError& error) {
        return error.what();
    }
    return "no error";
}

const char* kInterface = "    [object, uuid(11111111-2222-3333-4444-000000000010), dual]\n";

TEST(IdlParser, MalformedDescriptionsNameTheirFileAndLine) {
    struct Case {
        std::string body;
        std::string expected;  // the start of the message
    };
    // Some rows pin more than the message. M and m clash, so member names are compared without
    // regard to case. The unclosed comment is reported where it opens, not where the text ends.
    // The coclass that reuses the library's uuid also names an unknown interface, and the uuid is
    // reported first. An enumerator and a constant both called A clash, so they share one set of
    // names. 0x1800A0BCD needs 33 bits and is refused as malformed, while B, following 2147483647,
    // would be 2147483648 and is out of range.
    const Case cases[] = {
        {std::string(kInterface) +
             "    interface IA : IDispatch {\n        HRESULT M([in] long);\n",
         "test.idl:6: error: expected the parameter's name, found ')'"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n        long M();\n    };\n",
         "test.idl:6: error: members return HRESULT, not 'long'"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        HRESULT M([in] wchar Text);\n    };\n",
         "test.idl:6: error: unknown type 'wchar'"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        HRESULT M([out] long Total);\n    };\n",
         "test.idl:6: error: [out] parameter Total must be a pointer"},
        {std::string(kInterface) +
             "    interface IA : IDispatch {\n"
             "        HRESULT M([out, retval] long* A, [in] long B);\n    };\n",
         "test.idl:6: error: [retval] parameter A must be the last one"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        HRESULT M();\n        HRESULT m();\n    };\n",
         "test.idl:7: error: member m is declared twice (first at line 6)"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        [propget] HRESULT P([in] long V);\n    };\n",
         "test.idl:6: error: property get IA::P needs an [out, retval] parameter last"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        [id(3)] HRESULT M();\n    };\n",
         "test.idl:6: error: id(...) is not accepted"},
        {std::string(kInterface) + "    interface IA : IMissing { };\n",
         "test.idl:5: error: interface IA derives from unknown interface IMissing"},
        {"    [object, uuid(1111-2222)] interface IA : IDispatch { };\n",
         "test.idl:4: error: malformed uuid '1111-2222'"},
        {"    [uuid(11111111-2222-3333-4444-555555555555)] coclass C { interface X; };\n",
         "test.idl:4: error: uuid of C is the one of library TESTLib"},
        {"    [uuid(11111111-2222-3333-4444-000000000020)] coclass C { interface X; };\n",
         "test.idl:4: error: coclass C names unknown interface X"},
        {"    /* never closed\n", "test.idl:4: error: comment is not closed"},
        {"    import \"missing.idl\";\n", "test.idl:4: error: no missing.idl"},
        {std::string(kInterface) + "    interface IA : IDispatch {\n"
                                   "        HRESULT GetP();\n"
                                   "        [propget] HRESULT P([out, retval] long* V);\n    };\n",
         "test.idl:7: error: client wrapper GetP of IA::P meets the one of IA::GetP"},
        {std::string(kInterface) + "    interface IA : IUnknown { };\n",
         "test.idl:5: error: dual interface IA must derive from IDispatch"},
        {"    const short Limit = 32768;\n",
         "test.idl:4: error: value 32768 of Limit is out of range"},
        {"    const HRESULT E_X = 0x1800A0BCD;\n",
         "test.idl:4: error: malformed number '0x1800A0BCD'"},
        {"    const long L = 12a;\n", "test.idl:4: error: malformed number '12a'"},
        {"    const BSTR T = 1;\n",
         "test.idl:4: error: constants are short, long or HRESULT, not 'BSTR'"},
        {"    typedef enum Mode { A = 1 } Kind;\n",
         "test.idl:4: error: typedef names enum Mode as Kind: give it one name"},
        {"    enum Mode { };\n", "test.idl:4: error: enum Mode has no enumerator"},
        {"    enum Mode { A = 1 };\n    const long A = 2;\n",
         "test.idl:5: error: A is declared twice (first at line 4)"},
        {"    enum Mode { A = 2147483647, B };\n", "test.idl:4: error: value of B is out of range"},
    };
    for (const auto& c : cases) {
        // Only the start is compared, so an expected text may leave out the end of a message.
        // substr clips a message shorter than that instead of throwing.
        std::string message = ErrorOf(c.body);
        EXPECT_EQ(message.substr(0, c.expected.size()), c.expected) << c.body;
    }
}

// Parses directly, because the head used by Parse already gives a name. With no import in the
// text, the null loader is not needed. The whole message is compared here.
TEST(IdlParser, MissingNameIsAnError) {
    try {
        idlgen::ParseDescription(
            "n.idl", "[uuid(11111111-2222-3333-4444-555555555555)]\nlibrary L { };\n", nullptr);
        FAIL();
    } catch (const idlgen::IdlError& error) {
        EXPECT_STREQ(error.what(), "n.idl:2: error: library L gives no name \"...\";");
    }
}

// The import stands last although Second already uses _Connection, so type names must be resolved
// after the whole body is read.
TEST(IdlParser, SlotsFollowTheWrittenOrderAfterTheBase) {
    auto d = Parse(std::string(kInterface) +
                   "    interface IA : IDispatch {\n"
                   "        HRESULT First();\n"
                   "        HRESULT Second([in] _Connection* pConn);\n"
                   "    };\n"
                   "    [object, uuid(11111111-2222-3333-4444-000000000011)]\n"
                   "    interface IB : IA { HRESULT Third(); };\n"
                   "    [object, uuid(11111111-2222-3333-4444-000000000012)]\n"
                   "    interface IC : IUnknown { HRESULT Plain(); };\n"
                   "    [object, uuid(11111111-2222-3333-4444-000000000013), dual]\n"
                   "    interface IZ : IDispatch { };\n"
                   "    import \"other.idl\";\n");
    // The imported _Connection is not counted among the description's own interfaces.
    ASSERT_EQ(d->interfaces.size(), 4u);
    // IUnknown takes slots 0 to 2 and IDispatch 3 to 6, so the first member of a dispatch
    // interface lands on 7. IB continues after the two members of IA with slot 9, and IC, directly
    // on IUnknown, starts at 3.
    EXPECT_EQ(d->interfaces[0].members[0].slot, 7);
    EXPECT_EQ(d->interfaces[0].members[1].slot, 8);
    EXPECT_EQ(d->interfaces[1].members[0].slot, 9);
    // Ids run on through the base as slots do: First is 1, Second 2 and Third 3.
    EXPECT_EQ(d->interfaces[1].members[0].dispid, 3);
    // IB is not marked dual itself; it counts as a dispatch interface through IA.
    EXPECT_TRUE(d->interfaces[1].dispatch);
    EXPECT_EQ(d->interfaces[2].members[0].slot, 3);
    EXPECT_FALSE(d->interfaces[2].dispatch);
    EXPECT_TRUE(d->interfaces[3].members.empty());
    // The target carries the imported library's name "Other", not its identifier OTHERLib.
    EXPECT_EQ(d->interfaces[0].members[1].params[0].type.target->library, "Other");
}

// Load takes id 1, the put of State 2 and Save 3. The get of State then reuses 2 although Save
// stands between them, while its slot still follows the written order: 7 + 3 = 10.
TEST(IdlParser, PropertyGetAndPutShareTheIdOfTheirFirstSlot) {
    auto d = Parse(std::string(kInterface) +
                   "    interface IA : IDispatch {\n"
                   "        HRESULT Load();\n"
                   "        [propput] HRESULT State([in] short newVal);\n"
                   "        HRESULT Save();\n"
                   "        [propget] HRESULT State([out, retval] short* pVal);\n"
                   "    };\n");
    const auto& members = d->interfaces[0].members;
    EXPECT_EQ(members[0].dispid, 1);
    EXPECT_EQ(members[1].dispid, 2);
    EXPECT_EQ(members[1].kind, MemberKind::PropertyPut);
    EXPECT_EQ(members[2].dispid, 3);
    EXPECT_EQ(members[3].dispid, 2);
    EXPECT_EQ(members[3].slot, 10);
}

// The source interface is listed first and is also marked default, so the two lookups must tell
// them apart by the source attribute and not by position.
TEST(IdlParser, ClassNamesComeFromProgidAndHelpstring) {
    auto d = Parse(std::string(kInterface) +
                   "    interface IA : IDispatch { };\n"
                   "    [object, uuid(11111111-2222-3333-4444-000000000011), dual]\n"
                   "    interface IEv : IDispatch { };\n"
                   "    [uuid(11111111-2222-3333-4444-000000000020), helpstring(\"Ia Class\"),\n"
                   "     progid(\"Ia\")]\n"
                   "    coclass A { [default, source] interface IEv; [default] interface IA; };\n");
    ASSERT_EQ(d->coclasses.size(), 1u);
    const auto& a = d->coclasses[0];
    EXPECT_EQ(a.progId, "Ia");
    EXPECT_EQ(a.helpString, "Ia Class");
    EXPECT_EQ(a.DefaultInterface()->name, "IA");
    EXPECT_EQ(a.DefaultSource()->name, "IEv");
    // The head has no helpstring, so this text is built from the name "Test" and version 1.0.
    EXPECT_EQ(d->helpString, "Test 1.0 Type Library");
}

// An enumerator without a value is one more than the one before it, or 0 when first: ModeWide is
// 2, and ModeNext after -1 is 0. The trailing comma and a typedef repeating the enum's name are
// accepted.
TEST(IdlParser, CodesTakeTheirValuesInOrder) {
    auto d = Parse(
        "    typedef enum Mode {\n"
        "        ModeLocal = 1, ModeWide, ModeNone = -1, ModeNext,\n"
        "    } Mode;\n"
        "    enum Plain { PlainFirst, PlainHex = 0x7F };\n"
        "    const HRESULT TEST_E_GONE = 0x800A0BCD;\n"
        "    const HRESULT TEST_S_DONE = 1;\n"
        "    const short Lowest = -32768;\n");
    ASSERT_EQ(d->enums.size(), 2u);
    std::vector<std::pair<std::string, std::int64_t>> values;
    for (const auto& e : d->enums)
        for (const auto& v : e.values) values.push_back({v.name, v.value});
    std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"ModeLocal", 1}, {"ModeWide", 2},   {"ModeNone", -1},
        {"ModeNext", 0},  {"PlainFirst", 0}, {"PlainHex", 127}};
    EXPECT_EQ(values, expected);
    ASSERT_EQ(d->constants.size(), 3u);
    // The code has its top bit set, so it is kept as the negative 32-bit value -2146825267. The
    // hex flag records how the number was written.
    EXPECT_EQ(d->constants[0].value.value, static_cast<std::int32_t>(0x800A0BCDu));
    EXPECT_TRUE(d->constants[0].value.hex);
    EXPECT_EQ(d->constants[1].value.value, 1);
    // -32768 is the lowest short and is accepted, whereas the error table has 32768 refused.
    EXPECT_EQ(d->constants[2].value.value, -32768);
    EXPECT_EQ(d->constants[2].type, idlgen::ConstType::Short);
}

// UserID has no attributes and counts as [in]. An explicit [out] does not gain the default.
TEST(IdlParser, DirectionDefaultsToInAndInOutIsKept) {
    auto d =
        Parse(std::string(kInterface) +
              "    interface IA : IDispatch {\n"
              "        HRESULT M(BSTR UserID, [in, out] VARIANT* Value, [out] IDispatch** Obj);\n"
              "    };\n");
    const auto& params = d->interfaces[0].members[0].params;
    EXPECT_TRUE(params[0].in);
    EXPECT_FALSE(params[0].out);
    EXPECT_TRUE(params[1].in && params[1].out);
    EXPECT_TRUE(params[2].out && !params[2].in);
}

}  // namespace
