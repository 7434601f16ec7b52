/*
 * Runs the writers on parsed descriptions and checks the text they return, without compiling it.
 * The header is compared whole with a stored file, while type information, wrappers and bases are
 * searched for fragments that must or must not occur. Descriptions come from Small.idl in the test
 * data or from strings in the tests. The fragments include indentation and line breaks, so a
 * change of layout in a writer can fail a test too.
 */
#include "writers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parser.h"

namespace {

// Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that cannot
// be opened gives an empty string, which then fails the comparison instead of raising an error.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// IDLGEN_TEST_DATA must be a string literal defined by the build, as it is joined to the file name
// at compile time. Each call parses the file afresh.
std::unique_ptr<idlgen::Description> Small() {
    return idlgen::ParseDescriptionFile(IDLGEN_TEST_DATA "/Small.idl", {}, nullptr);
}

// The header is the contract every module compiles against: any change to it shows here.
TEST(IdlWriters, HeaderOfASmallDescriptionIsAsExpected) {
    EXPECT_EQ(idlgen::WriteHeader(*Small()), Read(IDLGEN_TEST_DATA "/Small.h.expected"));
}

// Both rows for Label carry id 2, while the get and the put keep separate entries, 8 and 9.
TEST(IdlWriters, TypeInfoListsMembersWithSharedPropertyIds) {
    std::string text = idlgen::WriteTypeInfo(*Small());
    EXPECT_NE(text.find("{\"Label\", 2, DISPATCH_PROPERTYGET, 8, 1, kISmall_8,"),
              std::string::npos);
    EXPECT_NE(text.find("{\"Label\", 2, DISPATCH_PROPERTYPUT, 9, 1, kISmall_9,"),
              std::string::npos);
    EXPECT_NE(text.find("{\"Total\", VT_I4 | VT_BYREF, nullptr, com::ParamOut | com::ParamRetval}"),
              std::string::npos);
}

// The [out, retval] parameter becomes the return value, so Add returns LONG, whereas a put returns
// void.
TEST(IdlWriters, WrappersNameGetsAndPutsAndReturnTheRetval) {
    std::string text = idlgen::WriteWrappers(*Small());
    EXPECT_NE(text.find("    LONG Add(LONG Amount) const;"), std::string::npos);
    EXPECT_NE(text.find("    com::Bstr GetLabel() const;"), std::string::npos);
    EXPECT_NE(text.find("    void PutLabel(const com::Bstr& newVal) const;"), std::string::npos);
}

}  // namespace

namespace {

// Reset is declared in the description, yet no IRPtr::Reset may be defined. A comment in the
// generated text takes its place, and Rewind beside it is still written.
TEST(IdlWriters, WrapperThatWouldHideAReferenceMemberIsLeftOut) {
    auto d = idlgen::ParseDescription(
        "r.idl",
        "[uuid(11111111-2222-3333-4444-555555555555)]\n"
        "library RLib {\n"
        "    name \"R\";\n"
        "    [object, uuid(11111111-2222-3333-4444-000000000010), dual]\n"
        "    interface IR : IDispatch { HRESULT Reset(); HRESULT Rewind(); };\n"
        "};\n",
        nullptr);
    std::string text = idlgen::WriteWrappers(*d);
    EXPECT_EQ(text.find("IRPtr::Reset"), std::string::npos);
    EXPECT_NE(text.find("    // Reset: the reference has one of its own"), std::string::npos);
    EXPECT_NE(text.find("inline void IRPtr::Rewind() const {"), std::string::npos);
}

}  // namespace

namespace {

// Ibus_Row forwards to db_Row, whose default interface is Idb_Row. Only Count agrees in both: it
// may differ in position and parameter name, but Add takes a long Kind here against a short there.
const char* kForwarding =
    "[uuid(11111111-2222-3333-4444-555555555555)]\n"
    "library FLib {\n"
    "    name \"F\";\n"
    "    [object, uuid(11111111-2222-3333-4444-000000000010), dual]\n"
    "    interface Idb_Row : IDispatch {\n"
    "        HRESULT Add([in] BSTR ID, [in] short Kind);\n"
    "        HRESULT Remove([in] BSTR ID);\n"
    "        HRESULT Count([out, retval] long* Total);\n"
    "    };\n"
    "    [uuid(11111111-2222-3333-4444-000000000020)]\n"
    "    coclass db_Row { [default] interface Idb_Row; };\n"
    "    [object, uuid(11111111-2222-3333-4444-000000000011), dual, forwards(db_Row)]\n"
    "    interface Ibus_Row : IDispatch {\n"
    "        HRESULT Count([out, retval] long* Rows);\n"    // another slot, another name: on
    "        HRESULT Add([in] BSTR ID, [in] long Kind);\n"  // other parameters: by hand
    "        HRESULT Replace([in] BSTR ID);\n"              // no such member: by hand
    "    };\n"
    "};\n";

TEST(IdlWriters, ForwardingBaseHandsOnOnlyTheMembersThatAgree) {
    auto d = idlgen::ParseDescription("f.idl", kForwarding, nullptr);
    std::string text = idlgen::WriteBases(*d);
    EXPECT_NE(text.find("class Ibus_Row_Forward : public Base {"), std::string::npos) << text;
    EXPECT_NE(text.find("    HRESULT STDMETHODCALLTYPE Count(LONG* Rows) override {\n"
                        "        return com::ForwardToNew(CLSID_db_Row, &Idb_Row::Count, Rows);"),
              std::string::npos)
        << text;
    // The search starts at the forwarding class because the override lists and stubs earlier in
    // the text do contain Add( and Replace(.
    const std::string forwarding = text.substr(text.find("class Ibus_Row_Forward"));
    EXPECT_EQ(forwarding.find("Add("), std::string::npos);
    EXPECT_EQ(forwarding.find("Replace("), std::string::npos);
    // Idb_Row has no forwards(...), so it gets no forwarding class.
    EXPECT_EQ(text.find("class Idb_Row_Forward"), std::string::npos);
}

TEST(IdlWriters, EveryInterfaceHasAStubAndAnOverrideList) {
    auto d = idlgen::ParseDescription("f.idl", kForwarding, nullptr);
    std::string text = idlgen::WriteBases(*d);
    // Stub parameters are left unnamed, since the body only returns E_NOTIMPL.
    EXPECT_NE(text.find("    HRESULT STDMETHODCALLTYPE Add(BSTR, SHORT) override { return "
                        "E_NOTIMPL; }"),
              std::string::npos)
        << text;
    // Here the names stay, and the last line has no backslash, which ends the macro.
    EXPECT_NE(text.find("#define OVERRIDES_Ibus_Row \\\n"
                        "    HRESULT STDMETHODCALLTYPE Count(LONG* Rows) override; \\\n"
                        "    HRESULT STDMETHODCALLTYPE Add(BSTR ID, LONG Kind) override; \\\n"
                        "    HRESULT STDMETHODCALLTYPE Replace(BSTR ID) override;\n"),
              std::string::npos)
        << text;
    // The generated assertion stops compilation when Base neither is nor derives from Idb_Row.
    EXPECT_NE(text.find("static_assert(std::is_base_of_v<Idb_Row, Base>);"), std::string::npos);
}

}  // namespace
