// How the server binds the library objects: raising wrappers, creation, the event-sink scope
// guard.
#include "common_binding/Binding.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CServerContext.h"
#include "Sappeta.h"
#include "SappetaPtr.h"
#include "com/bstr.h"
#include "common_testing/InstalledFolder.h"

namespace {

class CountingSink final : public com::DispatchImpl<ICodeReaderEvent> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICodeReaderEvent) {
            *object = static_cast<ICodeReaderEvent*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE NormalUserCmd(BSTR, SHORT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MemberUserCmd(BSTR, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE StafferUserCmd(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Refresh(BSTR) override {
        ++refreshes;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LimitTmUserCmd(BSTR) override { return S_OK; }
    ULONG references = 1;  // the test's own
    int refreshes = 0;
};

class Binding : public ::testing::Test {
protected:
    process_testing::InstalledFolder folder;
};

TEST_F(Binding, AnEventConnectionDisconnectsOnEveryWayOut) {
    Ibus_CodeReaderCPtr reader;
    CreateLongLived(CLSID_bus_CodeReaderC, reader, "Sappeta", "bus_CodeReaderC");
    CountingSink sink;
    try {
        EventConnection connection(reader.get(), IID_ICodeReaderEvent,
                                   static_cast<ICodeReaderEvent*>(&sink));
        EXPECT_TRUE(connection.Connected());
        EXPECT_NE(connection.Cookie(), 0u);
        reader.InputChar('1');
        throw std::runtime_error("a handler failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(sink.refreshes, 1);
    EXPECT_EQ(sink.references, 1u);  // the source let go of the sink
    reader.InputChar('2');
    EXPECT_EQ(sink.refreshes, 1);
}

TEST_F(Binding, ASourceWithoutTheEventLeavesTheConnectionEmpty) {
    Ibus_UtilitiesCPtr utilities;
    CreateLongLived(CLSID_bus_UtilitiesC, utilities, "Sappeta", "bus_UtilitiesC");
    CountingSink sink;
    EventConnection connection(utilities.get(), IID_ICodeReaderEvent,
                               static_cast<ICodeReaderEvent*>(&sink));
    EXPECT_FALSE(connection.Connected());
}

TEST_F(Binding, AMissingUserIsAnEmptyReferenceWhoseFirstCallRaisesEPointer) {
    CServerContext context(folder.Path());
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    auto nobody = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("nobody"));
    EXPECT_FALSE(nobody);
    try {
        nobody.GetUserID();
        ADD_FAILURE() << "no error raised";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
    // A failed member raises its status and hands back nothing.
    auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    try {
        machines.GetItem(0);
        ADD_FAILURE() << "no error raised";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), E_INVALIDARG);
        EXPECT_EQ(error.Interface(), IID_Ibus_MachinesC);
    }
}

TEST_F(Binding, AClassThatIsNotRegisteredFailsAtItsCreation) {
    constexpr CLSID unknown{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    try {
        CreateForCall<Ibus_UsersCPtr>(unknown);
        ADD_FAILURE() << "no error raised";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), REGDB_E_CLASSNOTREG);
    }
    Ibus_NetPubCPtr netPub;
    try {
        CreateLongLived(unknown, netPub, "Sappeta", "bus_NetPubC");
        ADD_FAILURE() << "no error raised";
    } catch (const com::LibraryObjectError& error) {
        EXPECT_EQ(error.Library(), "Sappeta");
        EXPECT_EQ(error.ClassName(), "bus_NetPubC");
        EXPECT_EQ(error.Error(), REGDB_E_CLASSNOTREG);
    }
    EXPECT_FALSE(netPub);
}

}  // namespace
