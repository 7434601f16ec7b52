/*
 * Moves personal data between a database row and a Registration in memory. One path checks that
 * the member's row exists and copies its columns into an identity; the other counts the account's
 * rows and chooses between changing and adding. Both hand the recordset to a Rows object, which
 * reads it and releases it.
 */
#include "users/MemberRecords.h"

#include "Harrolet.h"
#include "Tessaly.h"
#include "com/activation.h"
#include "users/Rows.h"

HRESULT ReadMemberIdentity(BSTR memberID, _Connection* member, MemberIdentity& identity) {
    com::ComPtr<Ibus_MemberM> members;
    HRESULT hr = com::CreateByClass(CLSID_bus_MemberM, members);
    if (FAILED(hr)) return hr;
    _Recordset* found = nullptr;
    hr = members->GetByMemberID(memberID, member, &found);
    // Rows takes the reference before hr is tested, so a recordset handed out along with a failure
    // is still released.
    Rows rows(found);
    if (FAILED(hr)) return hr;
    bool atRow = false;
    hr = rows.AtRow(atRow);
    if (FAILED(hr)) return hr;
    if (!atRow) return E_INVALIDARG;
    Registration& r = identity.registration;
    // The chain stops at the first failing column, leaving the fields before it filled; the caller
    // goes by the result, not by the contents.
    hr = rows.ReadTextOrEmpty("Name", r.Name);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("CertificateType", r.CertificateType);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("CertificateID", r.CertificateID);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("Company", r.Company);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("Country", r.Country);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("Detail", r.Detail);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("Pswd", identity.Pswd);
    return hr;
}

HRESULT FileRegistration(Idb_RegisterInfoC* registry, BSTR userID, const Registration& registration,
                         DATE registerTm, _Connection* control) {
    _Recordset* found = nullptr;
    HRESULT hr = registry->GetByUserID(userID, control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    int count = 0;
    hr = rows.ForEach([&count] {
        ++count;
        return S_OK;
    });
    if (FAILED(hr)) return hr;
    const Registration& r = registration;
    // One row means Update, which takes no registerTm. With 0 rows, or with 2, the count is not 1
    // and Add files another row.
    if (count == 1) {
        registry->Update(userID, r.Name, r.CertificateType, r.CertificateID, r.Company, r.Country,
                         r.Detail, control);
    } else {
        registry->Add(userID, r.Name, r.CertificateType, r.CertificateID, r.Company, r.Country,
                      r.Detail, registerTm, control);
    }
    return S_OK;
}

HRESULT FileRegistration(BSTR userID, const Registration& registration, DATE registerTm,
                         _Connection* control) {
    com::ComPtr<Idb_RegisterInfoC> registry;
    HRESULT hr = com::CreateByClass(CLSID_db_RegisterInfoC, registry);
    if (FAILED(hr)) return hr;
    return FileRegistration(registry.get(), userID, registration, registerTm, control);
}
