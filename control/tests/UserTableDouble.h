// A stand-in for the user table, for the machine table's tests: it seats users at machines and
// answers nothing else. Only what the machine table asks is written out.
#pragma once

#include <map>
#include <string>

#include "CountedDouble.h"
#include "Sappeta.h"
#include "SappetaBases.h"
#include "com/bstr.h"
#include "com/variant.h"

class UserDouble final : public Ibus_UserC_Stub<CountedDouble<UserDouble, Ibus_UserC>> {
public:
    explicit UserDouble(const std::string& userID) : userID_(userID) {}

    HRESULT STDMETHODCALLTYPE get_UserID(BSTR* pVal) override {
        *pVal = userID_.Copy();
        return S_OK;
    }

private:
    com::Bstr userID_;
};

class UserTableDouble final : public Ibus_UsersC_Stub<CountedDouble<UserTableDouble, Ibus_UsersC>> {
public:
    // Seats a user at a machine; the table keeps one reference to the user.
    void Seat(const std::string& machineID, const std::string& userID) {
        users_[machineID] = com::ComPtr<UserDouble>(new UserDouble(userID));
    }

    HRESULT STDMETHODCALLTYPE GetByMachineID(BSTR MachineID, VARIANT* pVal) override;

private:
    std::map<std::string, com::ComPtr<UserDouble>> users_;
};

inline HRESULT UserTableDouble::GetByMachineID(BSTR MachineID, VARIANT* pVal) {
    VariantInit(pVal);
    pVal->vt = VT_DISPATCH;
    auto found = users_.find(com::Utf8FromBstr(MachineID));
    if (found != users_.end()) {
        pVal->pdispVal = found->second.get();
        pVal->pdispVal->AddRef();
    }
    return S_OK;
}
