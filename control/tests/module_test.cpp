// The module as the installation sees it: its registration, its type library and the identity
// rules every class of it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Sappeta.h"
#include "SappetaPtr.h"
#include "SappetaTest.h"
#include "com/activation.h"
#include "registry/registry.h"

namespace {

// An empty name reads the key's default value. The fallback text differs from an empty string, so
// a failed comparison shows whether the value was absent or blank.
std::string Read(const std::string& key, const std::string& name = "") {
    return registry::ReadString(HKEY_CLASSES_ROOT, key, name, "<missing>");
}

using Module = SappetaTest;

// The whole list is compared, so a class that is added, dropped or moved fails here until the
// expected order is changed with it.
TEST_F(Module, TypeLibraryListsTheClassesInRegistrationOrder) {
    const std::vector<std::string> expected = {
        "bus_NetPubC",
        "bus_UsersC",
        "ret_PaymentDataC",
        "bus_MemberUserC",
        "bus_NormalUserC",
        "bus_StafferUserC",
        "bus_MachinesC",
        "bus_MachineC",
        "bus_PriceStandardC",
        "bus_PriceSchemesC",
        "bus_PriceSchemeC",
        "ret_TmSectionDiscountC",
        "ret_TmSumDiscountC",
        "bus_CurDutyC",
        "bus_ZAWC",
        "bus_VersionInfoC",
        "bus_UtilitiesC",
        "bus_CodeReaderC",
        "uti_PriceSchemeMatchCondition",
        "bus_LimitTmUserC",
    };
    std::vector<std::string> names;
    for (std::size_t i = 0; i < TypeLib_Sappeta.classCount; ++i)
        names.push_back(TypeLib_Sappeta.classes[i]->name);
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(TypeLib_Sappeta.description, "Sappeta 1.0 Type Library");
    // The event sources name their event interface as default source.
    EXPECT_EQ(CoClass_bus_CodeReaderC.defaultSource, &IID_ICodeReaderEvent);
    EXPECT_EQ(CoClass_bus_CurDutyC.defaultSource, &IID_IDutyEvent);
    // The four user classes share one event interface, so a sink for IID_IUserEvent fits each of
    // them.
    for (const auto* user : {&CoClass_bus_MemberUserC, &CoClass_bus_NormalUserC,
                             &CoClass_bus_StafferUserC, &CoClass_bus_LimitTmUserC})
        EXPECT_EQ(user->defaultSource, &IID_IUserEvent) << user->name;
    EXPECT_EQ(CoClass_bus_UtilitiesC.defaultSource, nullptr);
}

TEST_F(Module, RegistrationScriptsNameTheLibraryAndTheModulesFullPath) {
    // Resolved to an absolute path without links, the form in which the registry is expected to
    // hold it. canonical throws if the module file does not exist.
    const std::string path = std::filesystem::canonical(SAPPETA_MODULE_PATH).string();
    const std::string libid = com::GuidToString(LIBID_SAPPETALib);
    // Every class of the type library, which lists the module's whole class table.
    ASSERT_EQ(TypeLib_Sappeta.classCount, 20u);
    for (std::size_t i = 0; i < TypeLib_Sappeta.classCount; ++i) {
        const com::CoClassInfo* info = TypeLib_Sappeta.classes[i];
        const std::string name = info->name;
        // For bus_UsersC the versioned name is "Sappeta.bus_UsersC.1". The unversioned name points
        // to it through CurVer, and the class key points back to it through ProgID.
        const std::string clsid = "CLSID\\" + com::GuidToString(*info->clsid);
        EXPECT_EQ(Read("Sappeta." + name + ".1"), name + " Class");
        EXPECT_EQ(Read("Sappeta." + name + "\\CurVer"), "Sappeta." + name + ".1");
        EXPECT_EQ(Read(clsid + "\\ProgID"), "Sappeta." + name + ".1");
        EXPECT_EQ(Read(clsid + "\\InprocServer32"), path) << name;
        EXPECT_EQ(Read(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(Read(clsid + "\\TypeLib"), libid);
        IUnknown* object = nullptr;
        // Creating the object goes beyond reading keys: it shows that the registered entry leads
        // to a class that can be made. The pointer stays null on failure, so the release depends
        // on it.
        EXPECT_EQ(CoCreateInstance(*info->clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  S_OK)
            << name;
        if (object) object->Release();
    }
    EXPECT_EQ(Read("TypeLib\\" + libid + "\\1.0"), "Sappeta 1.0 Type Library");
}

TEST_F(Module, UtilitiesAnswerTheirThreeInterfacesWithOneIdentity) {
    Ibus_UtilitiesCPtr utilities;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, utilities), S_OK);
    struct Case {
        const char* name;
        const IID* iid;
        HRESULT status;
    } cases[] = {
        {"Ibus_UtilitiesC", &IID_Ibus_UtilitiesC, S_OK},
        {"Ibus_TimeC", &IID_Ibus_TimeC, S_OK},
        {"Ibus_CurrencyC", &IID_Ibus_CurrencyC, S_OK},
        {"IConnectionPointContainer", &IID_IConnectionPointContainer, E_NOINTERFACE},
        {"another class's interface", &IID_Ibus_MachinesC, E_NOINTERFACE},
    };
    // COM requires that asking for IUnknown gives the same pointer from whichever interface of an
    // object the question is put. This one is the reference for the comparisons below.
    com::ComPtr<IUnknown> identity;
    ASSERT_EQ(utilities.As(identity), S_OK);
    for (const auto& c : cases) {
        // A non-null start value shows that a refused request sets the pointer to null itself.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(utilities->QueryInterface(*c.iid, &object), c.status) << c.name;
        if (FAILED(c.status)) {
            EXPECT_EQ(object, nullptr) << c.name;
            continue;
        }
        com::ComPtr<IUnknown> back;
        // Valid for whichever interface came back, because a COM interface begins with the three
        // IUnknown methods. The successful query also handed over a reference, released at the end
        // of the pass.
        auto* asked = static_cast<IUnknown*>(object);
        asked->QueryInterface(IID_IUnknown, back.OutVoid());
        EXPECT_EQ(back.get(), identity.get()) << c.name;
        asked->Release();
    }
    // IDispatch is the default interface's.
    com::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(utilities.As(dispatch), S_OK);
    // The three interfaces each have a dispatch part at a different address, so the raw addresses
    // are compared to see which one a plain IDispatch request gets.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(utilities.get()));
}

TEST_F(Module, ClassesOfThisStepRefuseAnAggregate) {
    // A real object as the outer one, so creation goes through the path for aggregates; with a
    // null outer it would be ordinary creation.
    com::ComPtr<Ibus_UtilitiesC> outer;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, outer), S_OK);
    for (const CLSID* clsid :
         {&CLSID_bus_UtilitiesC, &CLSID_bus_MachinesC, &CLSID_bus_CodeReaderC, &CLSID_bus_ZAWC}) {
        IUnknown* inner = reinterpret_cast<IUnknown*>(1);
        // IUnknown is the one interface COM lets a caller ask for when aggregating, so the refusal
        // comes from the class and not from the requested interface.
        EXPECT_EQ(CoCreateInstance(*clsid, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&inner)),
                  CLASS_E_NOAGGREGATION);
        EXPECT_EQ(inner, nullptr);
    }
}

}  // namespace
