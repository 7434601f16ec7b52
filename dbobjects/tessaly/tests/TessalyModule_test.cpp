// The module: every class registered under its program identifiers, created by class
// identifier, refusing aggregation and foreign interfaces, and the unload rule.
#include <dlfcn.h>

#include "TessalyTest.h"
#include "com/dispatch.h"
#include "registry/registry.h"

namespace {

using TessalyModuleTest = TessalyTest;

TEST_F(TessalyModuleTest, EveryClassIsRegisteredUnderLibraryAndClassName) {
    const com::CoClassInfo* classes[] = {&CoClass_db_UserPropC, &CoClass_db_UseHistoryC,
                                         &CoClass_db_ServiceConsumeC, &CoClass_db_RegisterInfoC};
    const char* names[] = {"db_UserPropC", "db_UseHistoryC", "db_ServiceConsumeC",
                           "db_RegisterInfoC"};
    for (int i = 0; i < 4; ++i) {
        std::string name = names[i];
        std::string clsid = com::GuidToString(*classes[i]->clsid);
        std::string key = "CLSID\\" + clsid;
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Tessaly." + name + ".1\\CLSID", "", ""),
                  clsid);
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Tessaly." + name + "\\CurVer", "", ""),
                  "Tessaly." + name + ".1");
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, "", ""), name + " Class");
        EXPECT_EQ(
            registry::ReadString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", ""),
            "Apartment");
        com::ComPtr<IDispatch> object;
        EXPECT_EQ(com::CreateInstance(*classes[i]->clsid, object), S_OK) << name;
    }
}

TEST_F(TessalyModuleTest, RefusesAggregationAndForeignInterfaces) {
    auto object = Create<Idb_UserPropC>(CLSID_db_UserPropC);
    com::ComPtr<IUnknown> inner;
    EXPECT_EQ(CoCreateInstance(CLSID_db_UserPropC, object.get(), CLSCTX_ALL, IID_IUnknown,
                               inner.OutVoid()),
              CLASS_E_NOAGGREGATION);
    com::ComPtr<IUnknown> other;
    EXPECT_EQ(object->QueryInterface(IID_Idb_UseHistoryC, other.OutVoid()), E_NOINTERFACE);
    com::ComPtr<IDispatch> dispatch;
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, dispatch.OutVoid()), S_OK);
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(TessalyModuleTest, CanUnloadOnlyWhenNoObjectLives) {
    auto object = Create<Idb_UseHistoryC>(CLSID_db_UseHistoryC);
    void* module = dlopen(TESSALY_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllCanUnloadNow"));
    dlclose(module);
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
    object.Reset();
    EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace

namespace {

// On a failure some recordset methods have set the caller's variable to null first, the others
// leave it as the caller passed it; a scalar output is never written.
TEST_F(TessalyTest, FailedCallsLeaveTheOutputsAsEachMethodPromises) {
    auto props = Create<Idb_UserPropC>(CLSID_db_UserPropC);
    auto history = Create<Idb_UseHistoryC>(CLSID_db_UseHistoryC);
    auto goods = Create<Idb_ServiceConsumeC>(CLSID_db_ServiceConsumeC);
    auto registry = Create<Idb_RegisterInfoC>(CLSID_db_RegisterInfoC);
    CloseConnection();
    _Connection* closed = connection_.get();
    com::Bstr user("A0001");
    dbtest::ExpectFailedRecordsets({
        {"ListAll", [&](_Recordset** rs) { return props->ListAll(closed, rs); }, true},
        {"CalcTotalAdvPay", [&](_Recordset** rs) { return props->CalcTotalAdvPay(closed, rs); },
         false},
        {"UseHistory ListByUserID",
         [&](_Recordset** rs) { return history->ListByUserID(user, closed, rs); }, true},
        {"ServiceConsume ListByUserID",
         [&](_Recordset** rs) { return goods->ListByUserID(user, closed, rs); }, true},
        {"GetByUserID", [&](_Recordset** rs) { return registry->GetByUserID(user, closed, rs); },
         true},
    });
    CY total = testing_support::TenThousandths(4242);
    EXPECT_TRUE(FAILED(goods->CalcTotalCharge(user, closed, &total)));
    EXPECT_EQ(total.int64, 4242);
    EXPECT_EQ(history->Add(user, user, 1.0, 1, user, -1, user, nullptr), E_POINTER);
}

}  // namespace
