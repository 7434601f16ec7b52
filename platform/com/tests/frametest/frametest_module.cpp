// The classes of the test module.
#include "Frametest.h"
#include "com/bstr.h"
#include "com/connection_point.h"
#include "com/module.h"

namespace {

class CCounter final : public com::Object<CCounter, com::DispatchImpl<ICounter>,
                                          com::ConnectionPointContainer<CCounter, ITickEvent>> {
public:
    // The pointer is checked before total_ changes, so a call that fails with E_POINTER adds
    // nothing to the running sum.
    HRESULT STDMETHODCALLTYPE Add(LONG amount, LONG* total) override {
        if (!total) return E_POINTER;
        total_ += amount;
        *total = total_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
        if (!value) return E_POINTER;
        *value = name_.Copy();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR value) override {
        name_ = com::Bstr(com::View(value));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Announce(BSTR text) override {
        // Counted before the event goes out, so the first announcement reports 1, and it counts
        // even when no sink is connected.
        SHORT count = static_cast<SHORT>(++announced_);
        // What Tick returns is dropped; the caller gets S_OK whatever a sink answers.
        EventPoint().Fire([&](ITickEvent* sink) { sink->Tick(text, count); });
        return S_OK;
    }
    // Hands the caller's own number back as the call's status, so a test can produce a chosen
    // HRESULT.
    HRESULT STDMETHODCALLTYPE Fail(LONG status) override { return status; }

private:
    LONG total_ = 0;
    int announced_ = 0;
    com::Bstr name_;
};

class CPlain final : public com::DualObject<CPlain, IPlain> {
public:
    HRESULT STDMETHODCALLTYPE get_Value(CY* value) override {
        if (!value) return E_POINTER;
        // CY counts ten-thousandths, so this is 1.2345.
        value->int64 = 12345;
        return S_OK;
    }
};

}  // namespace

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<CCounter, true>(CoClass_Counter),
        com::ClassOf<CPlain>(CoClass_Plain),
    };
    // Both objects are static, so the returned reference stays valid after the call.
    static const com::ModuleInfo module{&TypeLib_Frametest, classes};
    return module;
}
