// The module: its class registered under the library's name, created by class identifier,
// refusing aggregation and foreign interfaces, and every member in the slot the desk calls.
#include <filesystem>
#include <string>

#include "PellorinTest.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "registry/registry.h"

namespace {

using PellorinModule = PellorinTest;

TEST_F(PellorinModule, ClassIsRegisteredUnderLibraryAndClassName) {
    const std::string clsid = com::GuidToString(CLSID_bus_GCard);
    const std::string key = "CLSID\\" + clsid;
    struct Case {
        std::string key, name, value;
    } cases[] = {
        {"Pellorin.bus_GCard.1\\CLSID", "", clsid},
        {"Pellorin.bus_GCard", "", "bus_GCard Class"},
        {"Pellorin.bus_GCard\\CurVer", "", "Pellorin.bus_GCard.1"},
        {key, "", "bus_GCard Class"},
        {key + "\\ProgID", "", "Pellorin.bus_GCard.1"},
        {key + "\\VersionIndependentProgID", "", "Pellorin.bus_GCard"},
        {key + "\\InprocServer32", "", std::filesystem::canonical(PELLORIN_MODULE_PATH).string()},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {key + "\\TypeLib", "", com::GuidToString(LIBID_PELLORINLib)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, c.key, c.name, "<missing>"), c.value)
            << c.key << " " << c.name;
    }
}

TEST_F(PellorinModule, RefusesAggregationAndForeignInterfaces) {
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    com::ComPtr<IUnknown> inner;
    EXPECT_EQ(
        CoCreateInstance(CLSID_bus_GCard, gcard.get(), CLSCTX_ALL, IID_IUnknown, inner.OutVoid()),
        CLASS_E_NOAGGREGATION);
    const IID foreign{0x0badcafe, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    com::ComPtr<IUnknown> other;
    EXPECT_EQ(gcard->QueryInterface(foreign, other.OutVoid()), E_NOINTERFACE);
    com::ComPtr<IDispatch> dispatch;
    EXPECT_EQ(gcard->QueryInterface(IID_IDispatch, dispatch.OutVoid()), S_OK);
}

// The server and the remote cashier call slots 11 to 24 by number: each slot must answer with
// its own value, including the four that nobody calls.
TEST_F(PellorinModule, EverySlotAnswersWithItsOwnValue) {
    WriteSetting("Card7IsTemp", "11");
    WriteSetting("NightCheckOut", "12");
    WriteSetting("SyncTime", "14");
    WriteSetting("GCardDate", "16:00");
    WriteSetting("GCardValue17", "17");
    WriteSetting("GCardValue18", "18");
    WriteSetting("PhotoFtpServer", "host21");
    WriteSetting("PhotoFtpUser", "user22");
    WriteSetting("PhotoFtpPswd", "pswd23");
    WriteSetting("CardConsoleType", "24");
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    void** vtable = *reinterpret_cast<void***>(gcard.get());
    auto longAt = [&](int slot) {
        LONG value = -99;
        auto member = reinterpret_cast<HRESULT (*)(Ibus_GCard*, LONG*)>(vtable[slot]);
        EXPECT_EQ(member(gcard.get(), &value), S_OK) << "slot " << slot;
        return value;
    };
    auto textAt = [&](int slot) {
        BSTR value = nullptr;
        auto member = reinterpret_cast<HRESULT (*)(Ibus_GCard*, BSTR*)>(vtable[slot]);
        EXPECT_EQ(member(gcard.get(), &value), S_OK) << "slot " << slot;
        std::string text = com::Utf8FromBstr(value);
        SysFreeString(value);
        return text;
    };
    struct LongSlot {
        int slot;
        LONG value;
    } longSlots[] = {{7, 1},  {8, 1},   {9, 0},   {11, 11}, {12, 12}, {13, 0}, {14, 14},
                     {15, 0}, {17, 17}, {18, 18}, {19, 0},  {20, 0},  {24, 24}};
    for (const auto& s : longSlots) EXPECT_EQ(longAt(s.slot), s.value) << "slot " << s.slot;
    EXPECT_EQ(textAt(21), "host21");
    EXPECT_EQ(textAt(22), "user22");
    EXPECT_EQ(textAt(23), "pswd23");

    DATE date = -1;
    auto dateMember = reinterpret_cast<HRESULT (*)(Ibus_GCard*, DATE*)>(vtable[16]);
    EXPECT_EQ(dateMember(gcard.get(), &date), S_OK);
    EXPECT_DOUBLE_EQ(date, 16.0 / 24.0);

    LONG allowed = -1;
    auto rule = reinterpret_cast<HRESULT (*)(Ibus_GCard*, SHORT, LONG, SHORT, DATE, LONG, LONG*)>(
        vtable[10]);
    EXPECT_EQ(rule(gcard.get(), 1, 0, 0, 0.0, 0, &allowed), S_OK);
    EXPECT_EQ(allowed, 1);
}

TEST_F(PellorinModule, MembersAreReachedByNameThroughIDispatch) {
    WriteSetting("CardConsoleType", "3");
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    struct Case {
        const char16_t* name;
        LONG value;
    } cases[] = {{u"AllowNewByKey", 1}, {u"IsGCard", 0}, {u"CardConsoleType", 3}};
    for (const auto& c : cases) {
        LPOLESTR name = const_cast<LPOLESTR>(c.name);
        DISPID id = 0;
        ASSERT_EQ(gcard->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id), S_OK);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(
            gcard->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, c.value);
    }
}

TEST_F(PellorinModule, MissingResultSlotIsRefusedWithoutFailingTheObject) {
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    EXPECT_EQ(gcard->get_AllowNewByKey(nullptr), E_POINTER);
    EXPECT_EQ(gcard->get_GCardDate(nullptr), E_POINTER);
    EXPECT_EQ(gcard->get_PhotoFtpPswd(nullptr), E_POINTER);
    EXPECT_EQ(gcard->IsAllowed(2, 0, 0, 0.0, 0, nullptr), E_POINTER);
    EXPECT_EQ(gcard.GetAllowNewByKey(), 1);
}

}  // namespace
