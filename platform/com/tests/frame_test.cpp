// The module frame end to end: a module registered by regsvr, created by class identifier,
// called through its interfaces and IDispatch, aggregated, connected to sinks, unregistered.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Frametest.h"
#include "FrametestPtr.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "registry/registry.h"

namespace fs = std::filesystem;

namespace {

// An identifier that none of the classes or interfaces used here carries, for the lookups that
// must fail.
const IID kUnrelated{0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// Runs regsvr as a separate process on the registry file this process uses, so its changes are
// seen here through that file. Returns the raw status of std::system, where zero means success;
// the tool's own output is discarded.
int RunRegsvr(const std::string& arguments) {
    std::string command = std::string(REGSVR_PATH) + " --registry " + registry::Path() + " " +
                          arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The visible fallback makes a missing value differ from every expected one, so a failed
// comparison also shows that the value was absent.
std::string ReadDefault(const std::string& key, const std::string& name = "") {
    return registry::ReadString(HKEY_CLASSES_ROOT, key, name, "<missing>");
}

// Any failure to open the key for reading counts as absent. On success the handle is closed again,
// since only its existence matters.
bool KeyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

using CanUnloadNow = HRESULT (*)();

// Finds the module's unload query without loading the module. It gives null when the module is not
// in this process, so tests create an object first. The pointer is usable only while something
// else keeps the module loaded.
CanUnloadNow ModuleCanUnloadNow() {
    void* handle = dlopen(FRAMETEST_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    auto function = reinterpret_cast<CanUnloadNow>(dlsym(handle, "DllCanUnloadNow"));
    dlclose(handle);  // only drops the reference RTLD_NOLOAD took
    return function;
}

// A sink of the test, counted by hand so the test sees every reference.
class TickSink final : public com::DispatchImpl<ITickEvent> {
public:
    // The log belongs to the test and is shared by several sinks, so it records the order in which
    // they are called. It must outlive them all.
    explicit TickSink(std::vector<std::string>* calls, std::string name)
        : calls_(calls), name_(std::move(name)) {}
    // Advise asks a sink for the event interface; answering it here is what lets this one connect.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ITickEvent) {
            *object = static_cast<ITickEvent*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE Tick(BSTR text, SHORT count) override {
        // Each entry reads name:text:count, for example "first:a:1".
        calls_->push_back(name_ + ":" + com::Utf8FromBstr(text) + ":" + std::to_string(count));
        return E_FAIL;  // a failing sink stops nobody
    }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    // Starts at zero, so a connected sink shows exactly the references the source holds and a
    // released one shows zero again.
    ULONG references = 0;

private:
    std::vector<std::string>* calls_;
    std::string name_;
};

// An object that answers only IUnknown.
class BareUnknown final : public IUnknown {
public:
    // Serves both as an outer object for aggregation and as a sink that must be refused for lack
    // of the event interface.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    // Starts at zero and never deletes, so tests can check that a failed call left no reference
    // behind.
    ULONG references = 0;
};

class ModuleFrame : public ::testing::Test {
protected:
    // Gives each test its own folder, named after the process and the test, so parallel runs do
    // not share a registry file.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("frame-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // Has to come before RunRegsvr, which puts the current registry path on its command line.
        registry::SetPath((folder_ / "registry.dat").string());
        ASSERT_EQ(RunRegsvr(FRAMETEST_MODULE_PATH), 0);
    }
    void TearDown() override {
        // The registry path is changed before the folder holding the file is deleted.
        registry::SetPath("");
        fs::remove_all(folder_);
    }

    // A failure is recorded but does not stop the test, so the returned pointer may be empty;
    // calling through it then raises.
    ICounterPtr NewCounter() {
        ICounterPtr counter;
        EXPECT_EQ(com::CreateInstance(CLSID_Counter, counter), S_OK);
        return counter;
    }

    fs::path folder_;
};

}  // namespace

TEST_F(ModuleFrame, RegistrationWritesTheScriptsKeys) {
    const std::string clsid = com::GuidToString(CLSID_Counter);
    const std::string libid = com::GuidToString(LIBID_FRAMETESTLib);
    // The server path is registered in its resolved form, so the expected value is resolved the
    // same way.
    const std::string path = fs::canonical(FRAMETEST_MODULE_PATH).string();
    struct Case {
        std::string key, name, value;
    } cases[] = {
        {"Frametest.Counter.1", "", "Counter Class"},
        {"Frametest.Counter.1\\CLSID", "", clsid},
        {"Frametest.Counter", "", "Counter Class"},
        {"Frametest.Counter\\CLSID", "", clsid},
        {"Frametest.Counter\\CurVer", "", "Frametest.Counter.1"},
        {"CLSID\\" + clsid, "", "Counter Class"},
        {"CLSID\\" + clsid + "\\ProgID", "", "Frametest.Counter.1"},
        {"CLSID\\" + clsid + "\\VersionIndependentProgID", "", "Frametest.Counter"},
        {"CLSID\\" + clsid + "\\InprocServer32", "", path},
        {"CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {"CLSID\\" + clsid + "\\TypeLib", "", libid},
        // A class registered under another name keeps its coclass identifier.
        {"Frametest.IPlain.1", "", "IPlain Class"},
        {"Frametest.IPlain\\CurVer", "", "Frametest.IPlain.1"},
        {"TypeLib\\" + libid + "\\1.0", "", "Frametest 1.0 Type Library"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadDefault(c.key, c.name), c.value) << c.key;
    EXPECT_TRUE(KeyExists("CLSID\\" + clsid + "\\Programmable"));

    // Unregistering removes the keys of the classes and the library, while the shared CLSID parent
    // has to survive.
    ASSERT_EQ(RunRegsvr("-u " FRAMETEST_MODULE_PATH), 0);
    for (const char* gone : {"Frametest.Counter.1", "Frametest.Counter", "Frametest.IPlain"})
        EXPECT_FALSE(KeyExists(gone)) << gone;
    EXPECT_FALSE(KeyExists("CLSID\\" + clsid));
    EXPECT_FALSE(KeyExists("TypeLib\\" + libid));
    EXPECT_TRUE(KeyExists("CLSID"));  // never removed
}

TEST_F(ModuleFrame, UnregisteredClassIsNotFound) {
    // Starts as a non-null pointer to show that a failed creation resets it to null.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CoCreateInstance(kUnrelated, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    // Unregistered in this process: found no more, although the module stays loaded.
    NewCounter();
    using Unregister = HRESULT (*)();
    // The counter created and dropped just above brought the module into this process, so a lookup
    // without loading finds it.
    void* handle = dlopen(FRAMETEST_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto unregister = reinterpret_cast<Unregister>(dlsym(handle, "DllUnregisterServer"));
    dlclose(handle);
    // Called inside this process, unlike the runs of regsvr, so creation must notice the change
    // while the module is still loaded.
    ASSERT_EQ(unregister(), S_OK);
    ICounterPtr counter;
    // A class already created once must not be served from memory after its registration is gone.
    EXPECT_EQ(com::CreateInstance(CLSID_Counter, counter), REGDB_E_CLASSNOTREG);
}

TEST_F(ModuleFrame, ObjectIsCalledThroughItsInterfaceAndItsSlots) {
    ICounterPtr counter = NewCounter();
    ASSERT_TRUE(counter);
    // The counter keeps a running total that starts at zero: 5, then 3, and 13 after the call
    // through the table below.
    EXPECT_EQ(counter.Add(5), 5);
    EXPECT_EQ(counter.Add(-2), 3);
    counter.PutName("收银台");
    EXPECT_EQ(counter.GetName().utf8(), "收银台");

    // Callers bind by position: the first member is slot 7.
    using AddSlot = HRESULT (*)(ICounter*, LONG, LONG*);
    // IUnknown fills slots 0 to 2 and IDispatch slots 3 to 6, so Add is slot 7. The object pointer
    // goes in as an ordinary first argument. Reordering the members would break callers that bind
    // this way.
    auto vtable = *reinterpret_cast<void***>(counter.get());
    LONG total = 0;
    EXPECT_EQ(reinterpret_cast<AddSlot>(vtable[7])(counter.get(), 10, &total), S_OK);
    EXPECT_EQ(total, 13);
}

TEST_F(ModuleFrame, CreationByClassAsksForTheInterfaceAtOnce) {
    struct Case {
        const char* what;
        const CLSID& clsid;
        HRESULT expected;
    } cases[] = {
        {"the class's own interface", CLSID_Counter, S_OK},
        {"an interface the class lacks", CLSID_Plain, E_NOINTERFACE},
        {"a class nobody registered", kUnrelated, REGDB_E_CLASSNOTREG},
    };
    for (const auto& c : cases) {
        com::ComPtr<ICounter> counter;
        EXPECT_EQ(com::CreateByClass(c.clsid, counter), c.expected) << c.what;
        // The pointer is set exactly when the creation succeeds; no failure may leave a stray one.
        EXPECT_EQ(static_cast<bool>(counter), c.expected == S_OK) << c.what;
    }
}

// Each forwarded call has an object of its own, released before the call returns.
TEST_F(ModuleFrame, ForwardedCallsGoToANewObjectEachAndReportOnlyFailures) {
    LONG total = 0;
    // The arguments after the member pointer go straight to the member, and the total comes back
    // through the last one.
    EXPECT_EQ(com::ForwardToNew(CLSID_Counter, &ICounter::Add, 4, &total), S_OK);
    EXPECT_EQ(total, 4);
    // A shared object would report 8 here; the second 4 shows that each call started from a fresh
    // counter.
    EXPECT_EQ(com::ForwardToNew(CLSID_Counter, &ICounter::Add, 4, &total), S_OK);
    EXPECT_EQ(total, 4) << "a second call found the first call's object";
    EXPECT_EQ(com::ForwardToNew(CLSID_Counter, &ICounter::Fail, E_INVALIDARG), E_INVALIDARG);
    // S_FALSE is a success code, and a forwarded success is reported as plain S_OK.
    EXPECT_EQ(com::ForwardToNew(CLSID_Counter, &ICounter::Fail, S_FALSE), S_OK);
    EXPECT_EQ(com::ForwardToNew(kUnrelated, &ICounter::Fail, S_OK), REGDB_E_CLASSNOTREG);
    CanUnloadNow canUnload = ModuleCanUnloadNow();
    ASSERT_NE(canUnload, nullptr);
    // Every temporary object has been released by now, so the module reports that nothing of it is
    // in use.
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ModuleFrame, WrappersRaiseTheStatusAndTheInterface) {
    ICounterPtr counter = NewCounter();
    try {
        counter.Fail(E_INVALIDARG);
        FAIL() << "no error raised";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.Error(), E_INVALIDARG);
        EXPECT_EQ(e.Interface(), IID_ICounter);
    }
    ICounterPtr empty;
    try {
        // The wrapper raises for the empty pointer before any member is called.
        empty.Add(1);
        FAIL() << "no error raised";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
}

TEST_F(ModuleFrame, InvokeFindsMembersByNameAndId) {
    ICounterPtr counter = NewCounter();
    com::ComPtr<IDispatch> dispatch;
    // As queries the object for the requested interface and hands back a counted pointer.
    ASSERT_EQ(counter.As(dispatch), S_OK);
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    std::u16string name = u"add";  // names are found whatever their case
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);

    com::Variant argument = com::Variant::FromI2(7);  // converted to the declared long
    // A single argument needs no reversal, so the VARIANT itself serves as the array.
    DISPPARAMS params{&argument, nullptr, 1, 0};
    com::Variant result;
    ASSERT_EQ(
        dispatch->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    // A new counter plus 7 gives 7, returned in the declared type of the total.
    EXPECT_EQ(result.lVal, 7);

    std::u16string unknown = u"Subtract";
    LPOLESTR unknownNames[] = {unknown.data()};
    EXPECT_EQ(dispatch->GetIDsOfNames(GUID_NULL, unknownNames, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(ModuleFrame, QueryInterfaceAnswersOnlyTheClassesInterfaces) {
    ICounterPtr counter = NewCounter();
    struct Case {
        const char* name;
        const IID* iid;
        HRESULT status;
    } cases[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"ICounter", &IID_ICounter, S_OK},
        {"IConnectionPointContainer", &IID_IConnectionPointContainer, S_OK},
        {"the event interface", &IID_ITickEvent, E_NOINTERFACE},
        {"another class's interface", &IID_IPlain, E_NOINTERFACE},
        {"IClassFactory", &IID_IClassFactory, E_NOINTERFACE},
        {"an unrelated identifier", &kUnrelated, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        // A non-null start value shows that a refused query also clears the out pointer.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(counter->QueryInterface(*c.iid, &object), c.status) << c.name;
        if (SUCCEEDED(c.status)) {
            // A successful query added a reference that has to be returned, or the object would
            // outlive the test.
            static_cast<IUnknown*>(object)->Release();
        } else {
            EXPECT_EQ(object, nullptr) << c.name;
        }
    }
    // One identity, whichever interface is asked.
    com::ComPtr<IUnknown> a, b;
    // COM compares objects by their IUnknown pointer, so asking through the counter and through
    // the container must give the same address.
    counter.As(a);
    com::ComPtr<IConnectionPointContainer> container;
    counter.As(container);
    container.As(b);
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(ModuleFrame, OnlyAggregatableClassesJoinAnAggregate) {
    BareUnknown outer;
    struct Case {
        const char* name;
        const CLSID* clsid;
        const IID* iid;
        HRESULT status;
    } cases[] = {
        {"aggregatable class asked for IUnknown", &CLSID_Counter, &IID_IUnknown, S_OK},
        {"aggregatable class asked for its interface", &CLSID_Counter, &IID_ICounter,
         CLASS_E_NOAGGREGATION},
        {"other class", &CLSID_Plain, &IID_IUnknown, CLASS_E_NOAGGREGATION},
    };
    // Under aggregation the creator may ask only for IUnknown, because it needs the inner object's
    // own unknown. The aggregatable class therefore refuses its own interface with the same status
    // as a class that cannot be aggregated at all.
    for (const auto& c : cases) {
        IUnknown* inner = nullptr;
        EXPECT_EQ(CoCreateInstance(*c.clsid, &outer, CLSCTX_INPROC_SERVER, *c.iid,
                                   reinterpret_cast<void**>(&inner)),
                  c.status)
            << c.name;
        // Released before the next case, while the outer object it was created for still exists.
        if (inner) inner->Release();
    }
}

TEST_F(ModuleFrame, AggregatedObjectCountsOnTheOuterObject) {
    BareUnknown outer;
    // This pointer controls the lifetime of the inner object, and it is the one reference that
    // does not count on the outer object.
    IUnknown* own = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Counter, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&own)),
              S_OK);
    // The own unknown answers IUnknown itself and hands the rest to the inner object.
    IUnknown* same = nullptr;
    ASSERT_EQ(own->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&same)), S_OK);
    EXPECT_EQ(same, own);
    same->Release();
    ICounter* counter = nullptr;
    // Taken as a baseline, because creation may already have touched the count of the outer
    // object.
    ULONG before = outer.references;
    ASSERT_EQ(own->QueryInterface(IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
    EXPECT_EQ(outer.references, before + 1);  // the inner object's references are the outer's
    LONG total = 0;
    EXPECT_EQ(counter->Add(4, &total), S_OK);
    // Asked through the inner interface, the outer object answers first.
    IUnknown* identity = nullptr;
    // Interfaces of the inner object pass queries to the outer one, so callers see a single
    // identity for the whole aggregate.
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    identity->Release();
    counter->Release();
    EXPECT_EQ(outer.references, before);
    // The last reference to the inner object goes while the outer one is still in scope.
    own->Release();
}

TEST_F(ModuleFrame, ModuleCanUnloadOnlyWhenNothingLives) {
    {
        // The inner scope ends this counter's life, so the next query sees a module without
        // objects.
        ICounterPtr counter = NewCounter();
        CanUnloadNow canUnload = ModuleCanUnloadNow();
        ASSERT_NE(canUnload, nullptr);
        EXPECT_EQ(canUnload(), S_FALSE);
    }
    CanUnloadNow canUnload = ModuleCanUnloadNow();
    EXPECT_EQ(canUnload(), S_OK);

    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Plain, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.OutVoid()),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);  // a held factory
    // With the factory released, the lock alone must keep the module in use.
    factory->LockServer(TRUE);
    factory.Reset();
    EXPECT_EQ(canUnload(), S_FALSE);  // a lock
    ASSERT_EQ(CoGetClassObject(CLSID_Plain, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.OutVoid()),
              S_OK);
    // The lock belongs to the module and not to a factory, so a second factory can undo what the
    // first one locked.
    factory->LockServer(FALSE);
    factory.Reset();
    EXPECT_EQ(canUnload(), S_OK);
}

class Events : public ModuleFrame {
protected:
    // Extends the base setup with a live counter and its connection point for ITickEvent. The base
    // part must run first, because it registers the class that is created here.
    void SetUp() override {
        ModuleFrame::SetUp();
        counter_ = NewCounter();
        com::ComPtr<IConnectionPointContainer> container;
        ASSERT_EQ(counter_.As(container), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(IID_ITickEvent, point_.Out()), S_OK);
    }
    // Lets go of the source objects before the base class removes the registry folder. Resetting a
    // pointer that a test has already emptied does no harm.
    void TearDown() override {
        point_.Reset();
        counter_.Reset();
        ModuleFrame::TearDown();
    }
    // Connects a sink and returns its cookie. Zero is never a valid cookie, so it can stand for no
    // connection. The source then holds a reference to the sink, so the test must disconnect or
    // drop the source before the sink leaves scope.
    DWORD Connect(TickSink& sink) {
        DWORD cookie = 0;
        EXPECT_EQ(point_->Advise(static_cast<ITickEvent*>(&sink), &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
        return cookie;
    }

    ICounterPtr counter_;
    com::ComPtr<IConnectionPoint> point_;
    std::vector<std::string> calls_;
};

TEST_F(Events, FindConnectionPointKnowsOnlyTheEventInterface) {
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(counter_.As(container), S_OK);
    IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container->FindConnectionPoint(IID_ICounter, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(container->FindConnectionPoint(IID_ITickEvent, nullptr), E_POINTER);
    IID iid{};
    EXPECT_EQ(point_->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_ITickEvent);
    com::ComPtr<IConnectionPointContainer> back;
    EXPECT_EQ(point_->GetConnectionPointContainer(back.Out()), S_OK);
    // The connection point leads back to the same container interface it was obtained from.
    EXPECT_EQ(back.get(), container.get());

    com::ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.Out()), S_OK);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    // Two were asked for and only one exists, so the enumerator returns S_FALSE together with the
    // one it found.
    EXPECT_EQ(points->Next(2, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], point_.get());
    // Next hands over a counted pointer, which the caller releases.
    found[0]->Release();
}

TEST_F(Events, SinkWithoutTheEventInterfaceCannotConnect) {
    BareUnknown bare;
    // Starts at 99 to show that a refused connection sets the cookie to zero.
    DWORD cookie = 99;
    EXPECT_EQ(point_->Advise(&bare, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    // The refused sink was only queried and holds no leftover reference.
    EXPECT_EQ(bare.references, 0u);
    EXPECT_EQ(point_->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(point_->Advise(&bare, nullptr), E_POINTER);
}

TEST_F(Events, FreedSlotIsTakenByTheNextSinkAndCalledFirst) {
    // First and second take the first two slots. Removing first frees the front slot, which third
    // then fills, so the last announcement reaches third before second.
    TickSink first(&calls_, "first"), second(&calls_, "second"), third(&calls_, "third");
    DWORD firstCookie = Connect(first);
    const DWORD secondCookie = Connect(second);
    counter_.Announce("a");
    EXPECT_EQ(point_->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(first.references, 0u);
    counter_.Announce("b");
    const DWORD thirdCookie = Connect(third);
    counter_.Announce("c");
    // The count comes from the source and rises with each announcement, so third, connected late,
    // starts at 3. Every sink returns a failure, and the following ones are still called.
    EXPECT_EQ(calls_, (std::vector<std::string>{"first:a:1", "second:a:1", "second:b:2",
                                                "third:c:3", "second:c:3"}));
    // Cookies that no connection holds.
    EXPECT_EQ(point_->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point_->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point_->Unadvise(0xDEADBEEF), CONNECT_E_NOCONNECTION);
    // The sinks leave scope before the connection point: they must be let go first.
    EXPECT_EQ(point_->Unadvise(secondCookie), S_OK);
    EXPECT_EQ(point_->Unadvise(thirdCookie), S_OK);
}

TEST_F(Events, FullArrayDoublesAndKeepsTheOrder) {
    // Held by pointer, so the sinks keep their addresses while the vector grows; the connection
    // point stores those addresses.
    std::vector<std::unique_ptr<TickSink>> sinks;
    std::vector<DWORD> cookies;
    for (int i = 0; i < 6; ++i) {
        sinks.push_back(std::make_unique<TickSink>(&calls_, std::to_string(i)));
        cookies.push_back(Connect(*sinks.back()));
    }
    counter_.Announce("x");
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"0:x:1", "1:x:1", "2:x:1", "3:x:1", "4:x:1", "5:x:1"}));
    com::ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point_->EnumConnections(connections.Out()), S_OK);
    CONNECTDATA data[8] = {};
    ULONG fetched = 0;
    // Eight were asked for and six are connected, so S_FALSE accompanies a partly filled array.
    EXPECT_EQ(connections->Next(8, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 6u);
    for (ULONG i = 0; i < fetched; ++i) {
        // Enumeration follows the order of connection, matching the order of the calls above.
        EXPECT_EQ(data[i].dwCookie, cookies[i]);
        // Each entry carries a reference to its sink; leaving it would break the zero check at the
        // end.
        data[i].pUnk->Release();
    }
    // Released first, so that references an enumerator may hold cannot distort the final counts.
    connections.Reset();
    for (DWORD cookie : cookies) EXPECT_EQ(point_->Unadvise(cookie), S_OK);
    for (auto& sink : sinks) EXPECT_EQ(sink->references, 0u);
}

TEST_F(Events, NoSinkMeansTheWorkIsDoneAndNothingRaised) {
    EXPECT_NO_THROW(counter_.Announce("alone"));
    EXPECT_TRUE(calls_.empty());
}

TEST_F(Events, DestroyedSourceReleasesItsSinks) {
    TickSink sink(&calls_, "s");
    Connect(sink);
    // The connection holds exactly one reference; queries made while connecting were balanced.
    EXPECT_EQ(sink.references, 1u);
    // No Unadvise is made here. Dropping the connection point and the counter ends the source,
    // which then has to release the sink itself.
    point_.Reset();
    counter_.Reset();
    EXPECT_EQ(sink.references, 0u);
}
