// The module: every class registered under its program identifiers, created by class
// identifier, refusing aggregation and foreign interfaces, and dispatch ids in member order.
#include "DbModuleTest.h"
#include "FeldspinTest.h"
#include "Wharfel.h"
#include "com/dispatch.h"
#include "registry/registry.h"

namespace {

using FeldspinModuleTest = FeldspinTest;

// The class table is walked by index against the list of names, so a class moved within the map
// fails here just as a missing one does. Each class must then pass three checks: its registration,
// its creation through the default interface, and its refusal of an outer object.
TEST_F(FeldspinModuleTest, EveryClassIsRegisteredInMapOrderAndCreatableByClassIdentifier) {
    const char* names[] = {
        "bus_CommodityO", "bus_CommodityDiscountO", "bus_StockO",  "bus_StockItemO", "bus_SellO",
        "bus_CheckO",     "bus_CheckItemO",         "bus_StorageO"};
    // Fatal when it fails, because the loop below indexes both the table and the names up to 8.
    ASSERT_EQ(TypeLib_Feldspin.classCount, 8u);
    EXPECT_STREQ(TypeLib_Feldspin.description, "Feldspin 1.0 Type Library");
    const std::string libid = com::GuidToString(*TypeLib_Feldspin.libid);
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "TypeLib\\" + libid + "\\1.0", "", ""),
              "Feldspin 1.0 Type Library");
    for (std::size_t i = 0; i < 8; ++i) {
        const com::CoClassInfo& info = *TypeLib_Feldspin.classes[i];
        const std::string name = names[i];
        EXPECT_EQ(info.name, name);
        dbtest::ExpectRegistered(TypeLib_Feldspin, info);

        com::ComPtr<IUnknown> object;
        ASSERT_EQ(CoCreateInstance(*info.clsid, nullptr, CLSCTX_ALL, *info.defaultInterface,
                                   object.OutVoid()),
                  S_OK)
            << name;
        // The new object is offered the first one as its outer. COM lets an aggregated creation
        // ask for IUnknown alone, so asking for that here leaves the outer object as the reason
        // for the refusal rather than the interface.
        com::ComPtr<IUnknown> inner;
        EXPECT_EQ(
            CoCreateInstance(*info.clsid, object.get(), CLSCTX_ALL, IID_IUnknown, inner.OutVoid()),
            CLASS_E_NOAGGREGATION)
            << name;
    }
}

TEST_F(FeldspinModuleTest, AnswersOnlyItsOwnInterfaceAndNotTheDatabaseOne) {
    auto storage = Create<Ibus_StorageO>(CLSID_bus_StorageO);
    com::ComPtr<IUnknown> other;
    // The database class of the same name has an interface of its own. Asking the business object
    // for it must fail, as must asking for the interface of a sibling business class.
    EXPECT_EQ(storage->QueryInterface(IID_Idb_StorageO, other.OutVoid()), E_NOINTERFACE);
    EXPECT_EQ(storage->QueryInterface(IID_Ibus_SellO, other.OutVoid()), E_NOINTERFACE);
    com::ComPtr<IDispatch> dispatch;
    EXPECT_EQ(storage->QueryInterface(IID_IDispatch, dispatch.OutVoid()), S_OK);
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    // One is the count by which IDispatch says that type information is available; zero would say
    // there is none.
    EXPECT_EQ(count, 1u);
}

// Late-bound callers find the members by name: ids run 1, 2, 3 in member order, and the sale's
// Add takes its stock flag before the connection.
TEST_F(FeldspinModuleTest, DispatchIdsRunInMemberOrder) {
    struct Case {
        const char* member;
        DISPID id;
    };
    const Case cases[] = {{"Add", 1},          {"Remove", 2},      {"GetByCheckOutID", 3},
                          {"ListByDutyID", 4}, {"ListByQuery", 5}, {"CalcTotalMoneyByDutyID", 6}};
    // Created as IDispatch, so the names are resolved without the typed interface.
    auto sale = Create<IDispatch>(CLSID_bus_SellO);
    for (const auto& c : cases) {
        com::Bstr name(c.member);
        LPOLESTR names[] = {name.get()};
        DISPID id = 0;
        EXPECT_EQ(sale->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK) << c.member;
        EXPECT_EQ(id, c.id) << c.member;
    }
    // Member index 0 belongs to dispatch id 1. The twelve parameters have indexes 0 to 11, which
    // puts the flag at 10 and the connection at 11.
    const com::MemberInfo& add = com::TypeInfoOf<Ibus_SellO>().members[0];
    // Stops the test before index 10 is read from a shorter parameter list.
    ASSERT_EQ(add.paramCount, 12);
    EXPECT_STREQ(add.params[10].name, "IsChangeStock");
    EXPECT_EQ(add.params[10].vt, VT_BOOL);
}

}  // namespace
