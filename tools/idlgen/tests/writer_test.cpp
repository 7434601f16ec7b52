#include "writers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parser.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<idlgen::Description> Small() {
    return idlgen::ParseDescriptionFile(IDLGEN_TEST_DATA "/Small.idl", {}, nullptr);
}

// The header is the contract every module compiles against: any change to it shows here.
TEST(IdlWriters, HeaderOfASmallDescriptionIsAsExpected) {
    EXPECT_EQ(idlgen::WriteHeader(*Small()), Read(IDLGEN_TEST_DATA "/Small.h.expected"));
}

TEST(IdlWriters, TypeInfoListsMembersWithSharedPropertyIds) {
    std::string text = idlgen::WriteTypeInfo(*Small());
    EXPECT_NE(text.find("{\"Label\", 2, DISPATCH_PROPERTYGET, 8, 1, kISmall_8,"),
              std::string::npos);
    EXPECT_NE(text.find("{\"Label\", 2, DISPATCH_PROPERTYPUT, 9, 1, kISmall_9,"),
              std::string::npos);
    EXPECT_NE(text.find("{\"Total\", VT_I4 | VT_BYREF, nullptr, com::ParamOut | com::ParamRetval}"),
              std::string::npos);
}

TEST(IdlWriters, WrappersNameGetsAndPutsAndReturnTheRetval) {
    std::string text = idlgen::WriteWrappers(*Small());
    EXPECT_NE(text.find("    LONG Add(LONG Amount) const;"), std::string::npos);
    EXPECT_NE(text.find("    com::Bstr GetLabel() const;"), std::string::npos);
    EXPECT_NE(text.find("    void PutLabel(const com::Bstr& newVal) const;"), std::string::npos);
}

}  // namespace

namespace {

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
