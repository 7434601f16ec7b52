// A one-card object for the server's tests: registered in a test's registry under the class of
// bus_GCard, it answers every member from section [GCard] of the file NESTIVA_GCARD_DOUBLE,
// so a test can run the server as a cafe with a one-card system (IsGCard 1, another console,
// refused automatic log-on). Missing keys answer as a cafe without one.
#include <cstdlib>
#include <string>

#include "Pellorin.h"
#include "com/bstr.h"
#include "com/module.h"
#include "com/object.h"
#include "profile/private_profile.h"

namespace {

// Builds a COM module with one class whose property getters read their answers from an ini file
// named by an environment variable. Number and Text carry the common path: check the out pointer,
// look the key up in section [GCard], fall back to a default, return S_OK. Nothing is kept between
// calls, so a test can change the file while the server runs and the next call answers with the
// new value.
std::string File() {
    const char* path = std::getenv("NESTIVA_GCARD_DOUBLE");
    return path ? path : "";
}

HRESULT Number(const char* key, LONG fallback, LONG* value) {
    // A null out pointer is refused before the file is read; Text and get_GCardDate keep the same
    // rule.
    if (!value) return E_POINTER;
    *value = GetPrivateProfileInt("GCard", key, fallback, File().c_str());
    return S_OK;
}

HRESULT Text(const char* key, BSTR* value) {
    if (!value) return E_POINTER;
    *value = com::BstrFromUtf8(GetPrivateProfileString("GCard", key, "", 256, File().c_str()));
    return S_OK;
}

class GCardDouble final : public com::DualObject<GCardDouble, Ibus_GCard> {
public:
    HRESULT STDMETHODCALLTYPE get_AllowNewByKey(LONG* v) override {
        return Number("AllowNewByKey", 1, v);
    }
    HRESULT STDMETHODCALLTYPE get_AllowAutoLogon(LONG* v) override {
        return Number("AllowAutoLogon", 1, v);
    }
    HRESULT STDMETHODCALLTYPE get_IsGCard(LONG* v) override { return Number("IsGCard", 0, v); }
    // The arguments are ignored: one key decides for every card and user alike.
    HRESULT STDMETHODCALLTYPE IsAllowed(SHORT, LONG, SHORT, DATE, LONG, LONG* v) override {
        return Number("IsAllowed", 1, v);
    }
    HRESULT STDMETHODCALLTYPE get_Card7IsTemp(LONG* v) override {
        return Number("Card7IsTemp", 1, v);
    }
    HRESULT STDMETHODCALLTYPE get_NightCheckOut(LONG* v) override {
        return Number("NightCheckOut", 0, v);
    }
    // The members that ask for the key "-" have no key name of their own and answer 0 unless the
    // section holds that very key.
    HRESULT STDMETHODCALLTYPE get_GCardValue13(LONG* v) override { return Number("-", 0, v); }
    HRESULT STDMETHODCALLTYPE get_SyncTime(LONG* v) override { return Number("SyncTime", 0, v); }
    HRESULT STDMETHODCALLTYPE get_GCardValue15(LONG* v) override { return Number("-", 0, v); }
    HRESULT STDMETHODCALLTYPE get_GCardDate(DATE* v) override {
        // A DATE counts days, so the minutes are divided by 1440: 90 minutes give 0.0625. The
        // divisor is a double because an integer division would drop everything below a whole day.
        if (!v) return E_POINTER;
        *v = GetPrivateProfileInt("GCard", "GCardMinutes", 0, File().c_str()) / 1440.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_GCardValue17(LONG* v) override {
        return Number("GCardValue17", 0, v);
    }
    HRESULT STDMETHODCALLTYPE get_GCardValue18(LONG* v) override {
        return Number("GCardValue18", 0, v);
    }
    HRESULT STDMETHODCALLTYPE get_GCardValue19(LONG* v) override { return Number("-", 0, v); }
    HRESULT STDMETHODCALLTYPE get_GCardValue20(LONG* v) override { return Number("-", 0, v); }
    HRESULT STDMETHODCALLTYPE get_PhotoFtpServer(BSTR* v) override {
        return Text("PhotoFtpServer", v);
    }
    HRESULT STDMETHODCALLTYPE get_PhotoFtpUser(BSTR* v) override { return Text("PhotoFtpUser", v); }
    HRESULT STDMETHODCALLTYPE get_PhotoFtpPswd(BSTR* v) override { return Text("PhotoFtpPswd", v); }
    HRESULT STDMETHODCALLTYPE get_CardConsoleType(LONG* v) override {
        return Number("CardConsoleType", 0, v);
    }
};

}  // namespace

const com::ModuleInfo& com::ThisModule() {
    // Both tables are static because the caller receives a reference that has to outlive this
    // call.
    static const com::ClassEntry classes[] = {com::ClassOf<GCardDouble>(CoClass_bus_GCard)};
    static const com::ModuleInfo module{&TypeLib_Pellorin, classes};
    return module;
}
