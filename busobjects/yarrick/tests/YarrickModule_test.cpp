// The module: every class registered under its program identifiers with the type library,
// created by class identifier, refusing aggregation and foreign interfaces, its members in the
// slots of the database interface of their stem, and nothing of the database layer held.
#include <dlfcn.h>

#include "DbModuleTest.h"
#include "YarrickTest.h"
#include "com/dispatch.h"
#include "registry/registry.h"

namespace {

using YarrickModuleTest = YarrickTest;

struct ClassCase {
    const char* name;
    const com::CoClassInfo* info;
    const IID* databaseInterface;  // of the same stem: not answered
};

// Both loops over the classes run on this table, so a class without a row here is checked neither
// for its registration nor for its refusals. The slot test further down has a table of its own.
const ClassCase kClasses[] = {
    {"bus_CashIncomeB", &CoClass_bus_CashIncomeB, &IID_Idb_CashIncomeB},
    {"bus_RsvIncomeB", &CoClass_bus_RsvIncomeB, &IID_Idb_RsvIncomeB},
    {"bus_StafferUseHistoryB", &CoClass_bus_StafferUseHistoryB, &IID_Idb_StafferUseHistoryB},
    {"bus_UserInfoB", &CoClass_bus_UserInfoB, &IID_Idb_UserInfoB},
    {"bus_UseHistoryB", &CoClass_bus_UseHistoryB, &IID_Idb_UseHistoryB},
    {"bus_ExchangeDutyB", &CoClass_bus_ExchangeDutyB, &IID_Idb_ExchangeDutyB},
    {"bus_EventB", &CoClass_bus_EventB, &IID_Idb_EventB},
    {"bus_BadDebtsB", &CoClass_bus_BadDebtsB, &IID_Idb_BadDebtsB},
};

TEST_F(YarrickModuleTest, EveryClassIsRegisteredUnderLibraryAndClassName) {
    const std::string libid = com::GuidToString(LIBID_YARRICKLib);
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "TypeLib\\" + libid + "\\1.0", "", ""),
              "Yarrick 1.0 Type Library");
    for (const auto& c : kClasses) {
        std::string name = c.name;
        dbtest::ExpectRegistered(TypeLib_Yarrick, *c.info);
        // Registration alone would not show that the class can be made, so each one is also
        // created by its identifier. The pointer belongs to the loop body and releases the object
        // before the next class.
        com::ComPtr<IDispatch> object;
        EXPECT_EQ(com::CreateInstance(*c.info->clsid, object), S_OK) << name;
    }
}

TEST_F(YarrickModuleTest, RefusesAggregationAndForeignInterfaces) {
    for (const auto& c : kClasses) {
        com::ComPtr<IUnknown> object;
        ASSERT_EQ(
            CoCreateInstance(*c.info->clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.OutVoid()),
            S_OK)
            << c.name;
        // COM lets an aggregated object be asked for IUnknown only. Asking for exactly that leaves
        // the outer object as the sole reason for the refusal.
        com::ComPtr<IUnknown> inner;
        EXPECT_EQ(CoCreateInstance(*c.info->clsid, object.get(), CLSCTX_ALL, IID_IUnknown,
                                   inner.OutVoid()),
                  CLASS_E_NOAGGREGATION)
            << c.name;
        // The database interface has the same members in the same slots, so a pointer given out
        // under its identifier would seem to work; the query must refuse it.
        com::ComPtr<IUnknown> other;
        EXPECT_EQ(object->QueryInterface(*c.databaseInterface, other.OutVoid()), E_NOINTERFACE)
            << c.name;
        com::ComPtr<IDispatch> dispatch;
        ASSERT_EQ(object->QueryInterface(IID_IDispatch, dispatch.OutVoid()), S_OK) << c.name;
        // A count of 1 says that the object offers type information; 0, the other value IDispatch
        // allows, would mean that it has none.
        UINT count = 0;
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        com::ComPtr<IUnknown> own;
        EXPECT_EQ(object->QueryInterface(*c.info->defaultInterface, own.OutVoid()), S_OK) << c.name;
    }
}

// Name, slot and arguments (name and type) of every member, in slot order.
std::vector<std::string> Members(const com::InterfaceInfo& info) {
    std::vector<std::string> members;
    for (std::size_t i = 0; i < info.memberCount; ++i) {
        const com::MemberInfo& m = info.members[i];
        // As text, two interfaces compare with one vector equality and a mismatch prints the
        // member. A member Add in slot 7 with one parameter x of type 3 and flags 1 becomes "7
        // Add(x:3:1)"; a second parameter would follow after a comma.
        std::string text = std::to_string(m.slot) + " " + m.name + "(";
        for (WORD p = 0; p < m.paramCount; ++p)
            text += std::string(p ? ", " : "") + m.params[p].name + ":" +
                    std::to_string(m.params[p].vt) + ":" + std::to_string(m.params[p].flags);
        members.push_back(text + ")");
    }
    return members;
}

TEST_F(YarrickModuleTest, MembersStandInTheSlotsOfTheDatabaseInterfaceOfTheirStem) {
    struct Case {
        const com::InterfaceInfo& business;
        const com::InterfaceInfo& database;
        // Written out by hand, so that a member lost from both interfaces at once is still
        // noticed; comparing the two with each other would pass.
        std::size_t count;
    };
    const Case cases[] = {
        {com::TypeInfoOf<Ibus_CashIncomeB>(), com::TypeInfoOf<Idb_CashIncomeB>(), 7},
        {com::TypeInfoOf<Ibus_RsvIncomeB>(), com::TypeInfoOf<Idb_RsvIncomeB>(), 6},
        {com::TypeInfoOf<Ibus_StafferUseHistoryB>(), com::TypeInfoOf<Idb_StafferUseHistoryB>(), 4},
        {com::TypeInfoOf<Ibus_UserInfoB>(), com::TypeInfoOf<Idb_UserInfoB>(), 5},
        {com::TypeInfoOf<Ibus_UseHistoryB>(), com::TypeInfoOf<Idb_UseHistoryB>(), 2},
        {com::TypeInfoOf<Ibus_ExchangeDutyB>(), com::TypeInfoOf<Idb_ExchangeDutyB>(), 12},
        {com::TypeInfoOf<Ibus_EventB>(), com::TypeInfoOf<Idb_EventB>(), 4},
        {com::TypeInfoOf<Ibus_BadDebtsB>(), com::TypeInfoOf<Idb_BadDebtsB>(), 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.business.memberCount, c.count) << c.business.name;
        EXPECT_EQ(Members(c.business), Members(c.database)) << c.business.name;
        // IUnknown takes slots 0 to 2 and IDispatch 3 to 6, so the first member of an interface
        // derived from IDispatch stands in slot 7.
        EXPECT_EQ(c.business.members[0].slot, 7) << c.business.name;
    }
    // The duty's connection of FinishCurDuty is an input, GetCurrent's recordset the retval.
    const auto& duty = com::TypeInfoOf<Ibus_ExchangeDutyB>();
    EXPECT_EQ(std::string(duty.members[8].name), "FinishCurDuty");
    // Indexes count from 0, so params[5] is the sixth argument. Equality with ParamIn alone also
    // rules out an added output flag.
    EXPECT_EQ(duty.members[8].params[5].flags, com::ParamIn);
    EXPECT_EQ(std::string(duty.members[7].name), "GetCurrent");
    EXPECT_EQ(duty.members[7].params[1].flags, com::ParamOut | com::ParamRetval);
}

// Each call creates and releases its own database object: between calls Ravelline may unload
// while the business object lives on.
TEST_F(YarrickModuleTest, NothingOfTheDatabaseLayerIsHeldBetweenCalls) {
    auto cash = Create<Ibus_CashIncomeB>(CLSID_bus_CashIncomeB);
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    ASSERT_EQ(cash->Add(dbtest::Text("网吧一号"), kDay, kDay, 17, 1, dbtest::Text("A0001"),
                        dbtest::Text("普通用户"), testing_support::TenThousandths(10000),
                        testing_support::TenThousandths(10000), connection_.get()),
              S_OK);
    ASSERT_EQ(
        duty->Add(17, dbtest::Text("网吧一号"), kDay, dbtest::Text("早班"),
                  testing_support::TenThousandths(0), testing_support::TenThousandths(0),
                  testing_support::TenThousandths(0), testing_support::TenThousandths(0),
                  testing_support::TenThousandths(0), testing_support::TenThousandths(0),
                  dbtest::Text("张三"), testing_support::TenThousandths(-10000), connection_.get()),
        S_OK);
    // RTLD_NOLOAD yields a handle only for a module that is already loaded, so the check does not
    // load one itself and a null handle fails the test. dlclose gives back just the reference that
    // this dlopen took.
    auto canUnload = [](const char* path) {
        void* module = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(module, nullptr) << path;
        auto function = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllCanUnloadNow"));
        dlclose(module);
        return function ? function() : E_FAIL;
    };
    // Ravelline has to be asked while cash and duty still live: after their release, S_OK would
    // say nothing about what they hold. S_FALSE from Yarrick shows that the two objects do keep
    // their own module in use.
    EXPECT_EQ(canUnload(RAVELLINE_MODULE_PATH), S_OK);
    EXPECT_EQ(canUnload(YARRICK_MODULE_PATH), S_FALSE);
    cash.Reset();
    duty.Reset();
    EXPECT_EQ(canUnload(YARRICK_MODULE_PATH), S_OK);
}

}  // namespace
