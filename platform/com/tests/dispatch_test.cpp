/*
 * Exercises IDispatch as DispatchImpl supplies it for described interfaces, and the raising smart
 * pointers over the same interfaces. An Account object implementing two dual interfaces receives
 * the calls: tests look up ids by name, pass VARIANTs through Call, which reverses them into
 * DISPPARAMS, and compare status, result and argument index with fixed values. The fixture holds
 * the object by value, so its reference count is only watched and never frees it. VARIANTs passed
 * through Keep stay owned by the fixture until TearDown. A second object, Alarm, repeats the
 * checks for an interface derived from an imported one.
 */
#include "com/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dispatchtest.h"
#include "DispatchtestPtr.h"
#include "ImporttestPtr.h"
#include "com/bstr.h"

namespace {

// One object answering two dual interfaces, each through its own IDispatch; IUnknown by hand.
class Account final : public com::DispatchImpl<IAccount>, public com::DispatchImpl<IClock> {
public:
    // Both bases bring their own IDispatch, so each cast has to name a branch. IUnknown and
    // IDispatch resolve to the IAccount branch, giving the object a single identity; the dispatch
    // of IClock is reached only by asking for IID_IClock.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccount)
            *object = static_cast<IAccount*>(this);
        else if (iid == IID_IClock)
            *object = static_cast<IClock*>(this);
        else
            return E_NOINTERFACE;
        // The pointer handed out carries a reference that the caller must release.
        AddRef();
        return S_OK;
    }
    // Counting never deletes, because the object is a member of the fixture; reaching zero has no
    // effect.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // IAccount
    HRESULT STDMETHODCALLTYPE Deposit(CURRENCY amount, DATE when, CURRENCY* balance) override {
        // CURRENCY is a 64-bit integer in ten-thousandths, so 12.5 adds 125000 and the sum stays
        // exact.
        total.int64 += amount.int64;
        lastDate = when;
        *balance = total;
        return S_OK;
    }
    // The caller frees the BSTR it receives, so it gets a copy and the member keeps its own
    // string.
    HRESULT STDMETHODCALLTYPE get_Owner(BSTR* value) override {
        *value = owner.Copy();
        return S_OK;
    }
    // The incoming BSTR still belongs to the caller; the member builds its own string from a view
    // of it.
    HRESULT STDMETHODCALLTYPE put_Owner(BSTR value) override {
        owner = com::Bstr(com::View(value));
        return S_OK;
    }
    // Writes the converted arguments into one text, so a single comparison checks them all. A BYTE
    // prints as a number, a true VARIANT_BOOL as -1, a DOUBLE or FLOAT with six decimals, and the
    // VARIANT shows only its type tag.
    HRESULT STDMETHODCALLTYPE Mix(SHORT s, LONG l, BYTE b, VARIANT_BOOL f, DOUBLE d, FLOAT r,
                                  VARIANT v, BSTR* summary) override {
        std::string text = std::to_string(s) + "," + std::to_string(l) + "," + std::to_string(b) +
                           "," + std::to_string(f) + "," + std::to_string(d) + "," +
                           std::to_string(r) + ",vt" + std::to_string(v.vt);
        *summary = com::BstrFromUtf8(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Link(IClock* clock, LONG* ticks) override {
        // A null interface argument is passed on by the dispatcher, so this check decides the
        // status of such a call.
        if (!clock) return E_POINTER;
        return clock->get_Ticks(ticks);
    }
    // A total of 123456 gives whole = 12; the remainder 3456 divided by 100 gives cents = 34, and
    // the last two digits are dropped. The note is read as well as written, so the caller must
    // supply a valid string or null slot.
    HRESULT STDMETHODCALLTYPE Split(LONG* whole, SHORT* cents, BSTR* note) override {
        *whole = static_cast<LONG>(total.int64 / 10000);
        *cents = static_cast<SHORT>(total.int64 % 10000 / 100);
        // The old text is copied out first, since the view points into the string that the next
        // call replaces.
        std::u16string text(com::View(*note));
        SysReAllocString(note, (text + u"!").c_str());
        return S_OK;
    }
    // Returns its argument as the status, which lets a test choose any HRESULT, success codes
    // included.
    HRESULT STDMETHODCALLTYPE Fail(LONG status) override { return static_cast<HRESULT>(status); }
    HRESULT STDMETHODCALLTYPE Self(IAccount** me) override {
        *me = static_cast<IAccount*>(this);
        // An interface pointer returned through an out parameter needs its own reference.
        AddRef();
        return S_OK;
    }
    // The key selects the outcome: "clock" gives this object as a dispatch, "none" succeeds with
    // an empty VARIANT, and anything else fails while the partial string is still in the out
    // parameter.
    HRESULT STDMETHODCALLTYPE Find(BSTR key, VARIANT* found) override {
        // A partial value before failing: a caller must never see it.
        *found = com::Variant::FromUtf8("partial").Detach();
        // Both successful branches clear the partial string before going on; overwriting it would
        // leak the BSTR.
        if (com::View(key) == u"clock") {
            VariantClear(found);
            *found = com::Variant::FromDispatch(static_cast<IClock*>(this)).Detach();
            return S_OK;
        }
        if (com::View(key) == u"none") {
            VariantClear(found);
            return S_OK;
        }
        return E_INVALIDARG;
    }

    // IClock
    HRESULT STDMETHODCALLTYPE get_Ticks(LONG* value) override {
        *value = ticks;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stop() override {
        stopped = true;
        return S_OK;
    }

    // These accessors pick a branch explicitly, because converting an Account straight to
    // IDispatch* would be ambiguous.
    IAccount* account() { return static_cast<IAccount*>(this); }
    IClock* clock() { return static_cast<IClock*>(this); }

    // Starts at one for the fixture's own hold on the object.
    ULONG references = 1;
    // Raw ten-thousandths; tests set it directly to choose what Split divides.
    CY total{0};
    DATE lastDate = 0;
    com::Bstr owner{"desk"};
    LONG ticks = 42;
    bool stopped = false;
};

// Looks up a single name and folds every failure into DISPID_UNKNOWN, so callers can compare one
// value. The const_cast is there because the interface takes non-const strings.
DISPID IdOf(IDispatch* dispatch, const char16_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    HRESULT hr = dispatch->GetIDsOfNames(IID_IUnknown /* reserved */, names, 1, 0, &id);
    return SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
}

// Arguments in declaration order; reversed into DISPPARAMS as callers do.
struct Call {
    // Shallow copies that this struct never clears: whoever built a VARIANT holding memory must
    // free it, usually through Keep.
    std::vector<VARIANT> args;
    com::Variant result;
    // A marker no argument index here can equal, so a test can tell whether Invoke wrote to it.
    UINT argumentError = 12345;
    // Builds the parameter block and calls Invoke, storing the outcome in result and
    // argumentError. The reversed vector lives until the call returns, which is as long as params
    // points into it.
    HRESULT Invoke(IDispatch* dispatch, DISPID id, WORD flags = DISPATCH_METHOD) {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        // A property put must name its new value with DISPID_PROPERTYPUT. Named arguments come
        // first in the array, and after the reversal the last declared argument, the value, is at
        // index 0.
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        if (flags & DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        return dispatch->Invoke(id, IID_IUnknown, 0, flags, &params, result.Out(), nullptr,
                                &argumentError);
    }
};

VARIANT I4(LONG value) { return com::Variant::FromI4(value).Detach(); }
// Allocates a BSTR that the receiver must clear, unlike I4, whose value owns no memory.
VARIANT Text(const char* utf8) { return com::Variant::FromUtf8(utf8).Detach(); }

class DispatchTest : public ::testing::Test {
protected:
    // Runs while the object is still alive, so a held VARIANT that refers to it can still release
    // its reference.
    void TearDown() override {
        for (auto& v : held) VariantClear(&v);
    }
    // Stores the owning copy and returns a shallow one for use as an argument. Clearing the
    // returned copy too would free its contents twice.
    VARIANT Keep(VARIANT v) {
        held.push_back(v);
        return v;
    }
    Account object;
    std::vector<VARIANT> held;
};

TEST_F(DispatchTest, IdsRunFromOneInSlotOrderAndPropertiesShareTheirFirstSlotsId) {
    struct Case {
        const char16_t* name;
        DISPID id;
    };
    // Owner has a getter and a setter, so it fills two slots under id 2 and the next member, Mix,
    // gets 4. Two entries differ in case only, and Ticks is unknown here because it belongs to
    // IClock.
    const Case cases[] = {
        {u"Deposit", 1}, {u"Owner", 2}, {u"owner", 2}, {u"MIX", 4},  {u"Link", 5},
        {u"Split", 6},   {u"Fail", 7},  {u"Self", 8},  {u"Find", 9}, {u"Ticks", DISPID_UNKNOWN}};
    for (const auto& c : cases)
        EXPECT_EQ(IdOf(object.account(), c.name), c.id) << std::string(c.name, c.name + 5);
}

TEST_F(DispatchTest, UnknownNameGivesUnknownIdForEveryName) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Nothing"), const_cast<LPOLESTR>(u"Amount")};
    // Filled with 7 beforehand, so the checks prove that both entries were overwritten.
    DISPID ids[2] = {7, 7};
    EXPECT_EQ(object.account()->GetIDsOfNames(IID_IUnknown, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    // After the member name come parameter names, whose ids are zero-based positions in
    // declaration order: amount is 0 and when is 1. One unknown name fails the call, yet the names
    // that were found still receive their ids.
    LPOLESTR withParams[] = {const_cast<LPOLESTR>(u"deposit"), const_cast<LPOLESTR>(u"WHEN"),
                             const_cast<LPOLESTR>(u"Nope")};
    DISPID paramIds[3];
    EXPECT_EQ(object.account()->GetIDsOfNames(IID_IUnknown, withParams, 3, 0, paramIds),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(paramIds[0], 1);
    EXPECT_EQ(paramIds[1], 1);  // the second parameter
    EXPECT_EQ(paramIds[2], DISPID_UNKNOWN);
}

TEST_F(DispatchTest, EachArgumentTypeIsConvertedToTheDeclaredType) {
    Call call;
    // Texts and doubles converted to short, long, byte, bool, double, float; a VARIANT as is.
    call.args = {Keep(Text("12")),
                 Keep(com::Variant::FromR8(70000.0).Detach()),
                 Keep(I4(200)),
                 Keep(com::Variant::FromBool(true).Detach()),
                 Keep(Text("2.5")),
                 Keep(I4(3)),
                 Keep(com::Variant::FromDate(1.5).Detach())};
    // Id 4 is Mix, whose seven parameters receive the values in the order listed above.
    ASSERT_EQ(call.Invoke(object.account(), 4), S_OK);
    ASSERT_EQ(call.result.vt, VT_BSTR);
    EXPECT_EQ(com::Utf8FromBstr(call.result.bstrVal),
              "12,70000,200,-1,2.500000,3.000000,vt" + std::to_string(VT_DATE));
}

TEST_F(DispatchTest, MoneyAndDateArgumentsAndMoneyResult) {
    Call call;
    // The text becomes 125000 ten-thousandths. The total starts at zero, so the returned balance
    // equals this single deposit.
    call.args = {Keep(Text("12.5")), Keep(com::Variant::FromR8(45000.25).Detach())};
    ASSERT_EQ(call.Invoke(object.account(), 1), S_OK);
    ASSERT_EQ(call.result.vt, VT_CY);
    EXPECT_EQ(call.result.cyVal.int64, 125000);
    EXPECT_DOUBLE_EQ(object.lastDate, 45000.25);
}

TEST_F(DispatchTest, ShapeErrors) {
    struct Case {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        WORD flags;
        HRESULT expected;
        UINT argumentError;  // 12345: untouched
    };
    // argumentError indexes the reversed array, so with two arguments a bad second one reports 0
    // and a bad first one reports 1. In the last case a null dispatch is an acceptable argument:
    // E_POINTER comes from Link itself, and the index stays untouched.
    const Case cases[] = {
        {"too few arguments", 1, {I4(1)}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 12345},
        {"too many arguments", 7, {I4(1), I4(2)}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 12345},
        {"second argument no date",
         1,
         {I4(1), Text("soon")},
         DISPATCH_METHOD,
         DISP_E_TYPEMISMATCH,
         0},
        {"first argument no number",
         1,
         {Text("much"), I4(1)},
         DISPATCH_METHOD,
         DISP_E_TYPEMISMATCH,
         1},
        {"unknown id", 99, {}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 12345},
        {"get of a method", 7, {I4(1)}, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 12345},
        {"interface argument of the wrong kind",
         5,
         {I4(1)},
         DISPATCH_METHOD,
         DISP_E_TYPEMISMATCH,
         0},
        {"null clock reaches the member",
         5,
         {com::Variant::FromDispatch(nullptr).Detach()},
         DISPATCH_METHOD,
         E_POINTER,
         12345},
    };
    for (const auto& c : cases) {
        Call call;
        call.args = c.args;
        EXPECT_EQ(call.Invoke(object.account(), c.id, c.flags), c.expected) << c.what;
        EXPECT_EQ(call.argumentError, c.argumentError) << c.what;
        // The copies in c.args share these BSTRs, so clearing here is the one place they are
        // freed.
        for (auto& v : call.args) VariantClear(&v);
    }
}

TEST_F(DispatchTest, PropertyPutTakesTheNamedValueAndGetReadsIt) {
    Call put;
    put.args = {Keep(Text("网吧"))};
    ASSERT_EQ(put.Invoke(object.account(), 2, DISPATCH_PROPERTYPUT), S_OK);
    EXPECT_EQ(object.owner.utf8(), "网吧");

    Call get;
    // Both flags together are what callers send when they cannot tell a property read from a call
    // without arguments.
    ASSERT_EQ(get.Invoke(object.account(), 2, DISPATCH_PROPERTYGET | DISPATCH_METHOD), S_OK);
    ASSERT_EQ(get.result.vt, VT_BSTR);
    EXPECT_EQ(com::Utf8FromBstr(get.result.bstrVal), "网吧");
}

TEST_F(DispatchTest, PropertyPutWithoutTheNamedArgumentIsRefused) {
    VARIANT value = Keep(Text("x"));
    // The value is passed by position, with no named argument. The put is refused before it
    // reaches the member, so the owner keeps its initial text.
    DISPPARAMS params{&value, nullptr, 1, 0};
    EXPECT_EQ(object.account()->Invoke(2, IID_IUnknown, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                       nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(object.owner.utf8(), "desk");
}

TEST_F(DispatchTest, FailingMemberStatusIsReturnedAsIs) {
    Call call;
    // The status code is negative as a LONG, and an I4 owns no memory, so it need not be kept.
    call.args = {I4(static_cast<LONG>(E_ACCESSDENIED))};
    EXPECT_EQ(call.Invoke(object.account(), 7), E_ACCESSDENIED);
}

TEST_F(DispatchTest, FailingMemberWritesNoResult) {
    Call call;
    call.args = {Keep(Text("other"))};
    EXPECT_EQ(call.Invoke(object.account(), 9), E_INVALIDARG);
    // Find left a string in its out parameter before failing; the empty result shows that the
    // dispatcher did not pass it on.
    EXPECT_EQ(call.result.vt, VT_EMPTY);
}

TEST_F(DispatchTest, InterfaceArgumentIsQueriedForTheDeclaredInterface) {
    Call call;
    // The IAccount pointer given as IDispatch: the runtime asks it for IClock.
    call.args = {Keep(com::Variant::FromDispatch(object.account()).Detach())};
    // Link receives the IClock branch of the same object and returns that object's ticks, 42.
    ASSERT_EQ(call.Invoke(object.account(), 5), S_OK);
    ASSERT_EQ(call.result.vt, VT_I4);
    EXPECT_EQ(call.result.lVal, 42);
}

TEST_F(DispatchTest, OutArgumentsAreWrittenThroughTheirReferences) {
    object.total.int64 = 123456;  // 12.3456
    LONG whole = 0;
    SHORT cents = 0;
    BSTR note = SysAllocString(u"note");
    // Each out argument is a by-reference VARIANT whose type matches the parameter exactly. These
    // point at locals and own nothing, so they are not kept.
    VARIANT args[3];
    args[0].vt = VT_BYREF | VT_I4;
    args[0].plVal = &whole;
    args[1].vt = VT_BYREF | VT_I2;
    args[1].piVal = &cents;
    args[2].vt = VT_BYREF | VT_BSTR;
    args[2].pbstrVal = &note;
    Call call;
    call.args = {args[0], args[1], args[2]};
    ASSERT_EQ(call.Invoke(object.account(), 6), S_OK);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(cents, 34);
    EXPECT_EQ(com::Utf8FromBstr(note), "note!");
    // Split replaced the string through the pointer, so this frees the new one; the original is
    // already gone.
    SysFreeString(note);
}

TEST_F(DispatchTest, OutArgumentByReferenceVariantReceivesTypedValue) {
    com::Variant whole, cents, note = com::Variant::FromUtf8("n");
    VARIANT args[3];
    // Each VARIANT refers to another VARIANT, which takes on the type of the parameter: whole and
    // cents start empty and end as VT_I4 and VT_I2. The note starts as text because Split reads it
    // first.
    for (auto* v : {&whole, &cents, &note}) {
        VARIANT& a = args[v == &whole ? 0 : v == &cents ? 1 : 2];
        a.vt = VT_BYREF | VT_VARIANT;
        a.pvarVal = v;
    }
    Call call;
    call.args = {args[0], args[1], args[2]};
    ASSERT_EQ(call.Invoke(object.account(), 6), S_OK);
    EXPECT_EQ(whole.vt, VT_I4);
    EXPECT_EQ(cents.vt, VT_I2);
    ASSERT_EQ(note.vt, VT_BSTR);
    EXPECT_EQ(com::Utf8FromBstr(note.bstrVal), "n!");
}

TEST_F(DispatchTest, OutArgumentOfAnotherTypeIsAMismatch) {
    DOUBLE wrong = 0;
    SHORT cents = 0;
    BSTR note = nullptr;
    VARIANT args[3];
    args[0].vt = VT_BYREF | VT_R8;
    args[0].pdblVal = &wrong;
    args[1].vt = VT_BYREF | VT_I2;
    args[1].piVal = &cents;
    args[2].vt = VT_BYREF | VT_BSTR;
    args[2].pbstrVal = &note;
    Call call;
    call.args = {args[0], args[1], args[2]};
    EXPECT_EQ(call.Invoke(object.account(), 6), DISP_E_TYPEMISMATCH);
    // The mismatched argument is declared first of three, which is index 2 after the reversal. Out
    // arguments are not converted, so a DOUBLE cannot stand in for a LONG.
    EXPECT_EQ(call.argumentError, 2u);
}

TEST_F(DispatchTest, EachInterfaceAnswersOnlyItsOwnMembersThroughItsOwnDispatch) {
    // Ids start at one again in each interface, so an id means something only together with the
    // dispatch it came from.
    EXPECT_EQ(IdOf(object.clock(), u"Ticks"), 1);
    EXPECT_EQ(IdOf(object.clock(), u"Stop"), 2);
    EXPECT_EQ(IdOf(object.clock(), u"Deposit"), DISPID_UNKNOWN);

    Call ticks;
    ASSERT_EQ(ticks.Invoke(object.clock(), 1, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(ticks.result.lVal, 42);
    // Id 1 of IAccount is Deposit, which needs two arguments.
    Call deposit;
    EXPECT_EQ(deposit.Invoke(object.account(), 1, DISPATCH_PROPERTYGET), DISP_E_MEMBERNOTFOUND);
    Call stop;
    ASSERT_EQ(stop.Invoke(object.clock(), 2), S_OK);
    EXPECT_TRUE(object.stopped);
}

TEST_F(DispatchTest, InterfaceResultComesBackAsDispatch) {
    Call call;
    ASSERT_EQ(call.Invoke(object.account(), 8), S_OK);
    ASSERT_EQ(call.result.vt, VT_DISPATCH);
    // The result is the IDispatch of the IAccount branch, the same pointer the call was made
    // through.
    EXPECT_EQ(call.result.pdispVal, static_cast<IDispatch*>(object.account()));
}

TEST_F(DispatchTest, TypeInfoDescribesTheInterface) {
    UINT count = 0;
    EXPECT_EQ(object.clock()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    // There is one type description per interface, so index 0 is the only valid one.
    EXPECT_EQ(object.clock()->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    ASSERT_EQ(object.clock()->GetTypeInfo(0, 0, &info), S_OK);
    ITypeInfo* again = nullptr;
    ASSERT_EQ(object.clock()->GetTypeInfo(0, 0, &again), S_OK);
    EXPECT_EQ(info, again);  // made once and kept
    GUID guid{};
    EXPECT_EQ(info->GetGuid(&guid), S_OK);
    EXPECT_EQ(guid, IID_IClock);
    BSTR name = nullptr;
    // The member id selects the entry: 2 is Stop, the second member of IClock.
    ASSERT_EQ(info->GetDocumentation(2, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(com::Utf8FromBstr(name), "Stop");
    SysFreeString(name);
    EXPECT_EQ(info->GetDocumentation(9, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
    // Both successful GetTypeInfo calls added a reference, even though they returned the same
    // pointer.
    again->Release();
    info->Release();
}

TEST_F(DispatchTest, TypeLibListsClassesAndInterfacesInDescriptionOrder) {
    ASSERT_EQ(TypeLib_Dispatchtest.classCount, 1u);
    EXPECT_STREQ(TypeLib_Dispatchtest.classes[0]->registeredName, "Account");
    EXPECT_STREQ(TypeLib_Dispatchtest.classes[0]->description, "Account Class");
    EXPECT_EQ(TypeLib_Dispatchtest.classes[0]->defaultSource, nullptr);
    ASSERT_EQ(TypeLib_Dispatchtest.interfaceCount, 2u);
    EXPECT_STREQ(TypeLib_Dispatchtest.interfaces[0]->name, "IAccount");
    // Compares addresses: the library table and TypeInfoOf must refer to one and the same
    // description.
    EXPECT_EQ(TypeLib_Dispatchtest.interfaces[1], &com::TypeInfoOf<IClock>());
    EXPECT_STREQ(TypeLib_Dispatchtest.description, "Dispatchtest 1.0 Type Library");
}

// --- The raising wrappers ----------------------------------------------------------------

TEST_F(DispatchTest, EmptyReferenceRaisesPointerErrorWithTheInterface) {
    IAccountPtr empty;
    try {
        // The wrapper detects the empty pointer itself and raises. FAIL returns from the test
        // without throwing, so a missing exception is not swallowed by the handler.
        empty.Fail(0);
        FAIL() << "no error raised";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
        EXPECT_EQ(error.Interface(), IID_IAccount);
    }
}

TEST_F(DispatchTest, FailedMemberRaisesItsStatusWithTheInterface) {
    IAccountPtr account(object.account());
    try {
        account.Fail(static_cast<LONG>(E_ACCESSDENIED));
        FAIL() << "no error raised";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), E_ACCESSDENIED);
        EXPECT_EQ(error.Interface(), IID_IAccount);
    }
    EXPECT_THROW(account.Find("other"), com::ComError);  // its partial value is freed
}

TEST_F(DispatchTest, WrappersReturnTheRetvalValue) {
    IAccountPtr account(object.account());
    account.PutOwner("收银台");
    com::Bstr owner = account.GetOwner();
    EXPECT_EQ(owner.utf8(), "收银台");
    // CY{20000} is 2.0 in money; the total started at zero, so the same number comes back.
    EXPECT_EQ(account.Deposit(CY{20000}, 2.0).int64, 20000);
    // The interface parameter accepts a smart pointer as well as the raw pointer used in the next
    // check.
    EXPECT_EQ(account.Link(IClockPtr(object.clock())), 42);
    EXPECT_EQ(account.Link(object.clock()), 42);
    IAccountPtr self = account.Self();
    EXPECT_EQ(self.get(), object.account());
}

TEST_F(DispatchTest, WrapperOutParametersStayPointers) {
    object.total.int64 = 50000;
    IAccountPtr account(object.account());
    LONG whole = 0;
    SHORT cents = 0;
    com::Bstr note("a");
    // Split may replace the string, so ownership leaves the Bstr before the call and returns
    // through Attach afterwards. Otherwise the Bstr would keep a pointer to a string already
    // freed.
    BSTR slot = note.Detach();
    account.Split(&whole, &cents, &slot);
    note = com::Bstr::Attach(slot);
    EXPECT_EQ(whole, 5);
    EXPECT_EQ(note.utf8(), "a!");
}

TEST_F(DispatchTest, FromVariantConvertsByQueryInterface) {
    IAccountPtr account(object.account());
    com::Variant found = account.Find("clock");
    // Taken while the variant holds its reference. The conversion gains one reference for the
    // clock and gives up the variant's, so resetting the clock ends one below this number.
    ULONG before = object.references;
    IClockPtr clock = com::FromVariant<IClockPtr>(found);
    EXPECT_EQ(found.vt, VT_EMPTY);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock.GetTicks(), 42);
    clock.Reset();
    EXPECT_EQ(object.references, before - 1);  // the variant's reference went with it
}

TEST_F(DispatchTest, FromVariantGivesEmptyReferenceWithoutError) {
    struct Case {
        const char* what;
        VARIANT value;
    };
    Case cases[] = {
        {"empty", com::Variant().Detach()},
        {"null dispatch", com::Variant::FromDispatch(nullptr).Detach()},
        // The object lacks the interface.
        {"no such interface", com::Variant::FromUnknown(object.clock()).Detach()},
    };
    // Iterates by reference because the conversion empties the VARIANT it is given. An object
    // lacking the interface is treated like a null one and raises nothing.
    for (auto& c : cases) {
        auto reference = com::FromVariant<com::ComPtr<ITypeInfo>>(c.value);
        EXPECT_FALSE(reference) << c.what;
        EXPECT_EQ(c.value.vt, VT_EMPTY) << c.what;
    }
}

TEST_F(DispatchTest, FromVariantOfANonObjectRaises) {
    VARIANT text = Text("user");
    EXPECT_THROW(com::FromVariant<IClockPtr>(text), com::ComError);
    // The value is consumed even when the conversion raises, so the string needs no clearing here.
    EXPECT_EQ(text.vt, VT_EMPTY);
}

// --- An interface whose base and parameter types come from an imported description ------

class Alarm final : public com::DispatchImpl<IAlarm> {
public:
    // IAlarm derives from IClock, which derives from IDispatch, so one pointer answers all four
    // identifiers.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IClock ||
              iid == IID_IAlarm))
            return E_NOINTERFACE;
        *object = static_cast<IAlarm*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE get_Ticks(LONG* value) override {
        *value = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    // Needs the account only to be non-null. It returns the alarm itself as IClock, with a
    // reference for the caller.
    HRESULT STDMETHODCALLTYPE Ring(IAccount* account, IClock** clock) override {
        if (!account) return E_POINTER;
        *clock = this;
        AddRef();
        return S_OK;
    }
    ULONG references = 1;
};

TEST_F(DispatchTest, DerivedInterfaceServesItsBaseMembersAndItsOwn) {
    // Declared ahead of the calls and wrappers that refer to it, so they are destroyed while it
    // still exists.
    Alarm alarm;
    EXPECT_EQ(IdOf(&alarm, u"Ticks"), 1);
    // Numbering continues after the base members: Ticks is 1, Stop is 2 and Ring is 3.
    EXPECT_EQ(IdOf(&alarm, u"Ring"), 3);
    Call ticks;
    ASSERT_EQ(ticks.Invoke(&alarm, 1, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(ticks.result.lVal, 7);
    Call ring;
    ring.args = {Keep(com::Variant::FromDispatch(object.account()).Detach())};
    ASSERT_EQ(ring.Invoke(&alarm, 3), S_OK);
    EXPECT_EQ(ring.result.vt, VT_DISPATCH);

    IAlarmPtr wrapper(&alarm);
    EXPECT_EQ(wrapper.GetTicks(), 7);
    IClockPtr clock = wrapper.Ring(IAccountPtr(object.account()));
    EXPECT_EQ(clock.GetTicks(), 7);
    // The derived description links to the base by address instead of repeating its members.
    EXPECT_EQ(com::TypeInfoOf<IAlarm>().base, &com::TypeInfoOf<IClock>());
}

}  // namespace
