// What members share: out-parameters and guarded bodies.
#include "com/member.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "com/ptr.h"

namespace {

TEST(Member, GiveWritesOnlyWhereThereIsRoom) {
    LONG value = 7;
    EXPECT_EQ(com::Give(&value, 12), S_OK);
    EXPECT_EQ(value, 12);
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    EXPECT_EQ(com::Give<LONG>(nullptr, 12), E_POINTER);

    BSTR text = nullptr;
    EXPECT_EQ(com::GiveText(&text, com::Bstr("网吧")), S_OK);
    EXPECT_EQ(com::Utf8FromBstr(text), "网吧");
    // The caller owns the text it was given and must free it before reusing the variable.
    SysFreeString(text);
    // A non-null marker, never read or freed: the null check below passes only if GiveText really
    // writes the pointer for an empty Bstr.
    text = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(com::GiveText(&text, com::Bstr()), S_OK);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(com::GiveText(nullptr, com::Bstr("x")), E_POINTER);
}

TEST(Member, GuardedBodiesTurnWhatTheyThrowIntoAStatus) {
    struct Case {
        const char* what;
        void (*raise)();
        HRESULT expected;
    } cases[] = {
        {"a component error", [] { throw com::ComError(DISP_E_OVERFLOW); }, DISP_E_OVERFLOW},
        {"no memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {"anything else", [] { throw std::runtime_error("x"); }, E_FAIL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(com::Guarded([&] {
                      // Always throws, so the S_OK after it only gives the lambda its return type.
                      c.raise();
                      return S_OK;
                  }),
                  c.expected)
            << c.what;
    EXPECT_EQ(com::Guarded([] { return S_FALSE; }), S_FALSE);
    // A layer names its own exceptions first and leaves the rest to the common mapping.
    auto layer = [] {
        try {
            // Rethrows the exception being handled to sort it by type, so this may run only inside
            // a handler.
            throw;
        } catch (const std::out_of_range&) {
            return DISP_E_BADINDEX;
        } catch (...) {
            return com::StatusOfCurrentException();
        }
    };
    // The return type is explicit because a body that only throws would deduce void.
    EXPECT_EQ(com::Guarded([]() -> HRESULT { throw std::out_of_range("x"); }, layer),
              DISP_E_BADINDEX);
    EXPECT_EQ(com::Guarded([]() -> HRESULT { throw std::bad_alloc(); }, layer), E_OUTOFMEMORY);
}

}  // namespace
