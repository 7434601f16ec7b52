/*
 * Opens and closes what the goods program shares and reads the configured names from corvala.cfg.
 * Open has to come first: it sets the folder on which GetCfgPath builds, creates the money
 * formatter and then tries the database. The other parts reach the results through theHolder's
 * public members.
 */
#include "CDatabaseHolder.h"

#include <iostream>

#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_codes/CodeTables.h"
#include "common_settings/CorvalaConfig.h"

CDatabaseHolder theHolder;

CDatabaseHolder::~CDatabaseHolder() {
    Close();
    m_pConn.Reset();
    m_pCurrency.Reset();
    m_pUtilities.Reset();
}

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_strAppDir = ProgramFolderOr(folder);
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    m_pCurrency.Reset();
    m_pUtilities.Reset();
    CreateLongLived(CLSID_bus_UtilitiesC, m_pUtilities, "Sappeta", "bus_UtilitiesC");
    // The formatter is a second interface of the object just created, not another object.
    if (HRESULT hr = m_pUtilities.As(m_pCurrency); FAILED(hr))
        throw com::LibraryObjectError(hr, "Sappeta", "bus_UtilitiesC");
    try {
        OpenFolderDatabase(m_pConn, m_strAppDir, "Commodity.mdb");
        m_nOpened = 1;
    } catch (const com::ComError&) {
        m_nOpened = 0;
    }
}

std::string CDatabaseHolder::GetPaymentModeName(int code) const {
    return codes::GetPaymentModeName(code);
}

void CDatabaseHolder::Close() {
    // After a close m_nOpened still holds 1; it is the reset m_pConn that makes a second call,
    // such as the destructor's, return here.
    if (m_nOpened != 1 || !m_pConn) return;
    try {
        m_pConn.Close();
    } catch (const com::ComError& error) {
        std::cerr << "commodity: closing Commodity.mdb failed (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
    }
    // Reached after a failed close too, since the error ends in the catch.
    m_pConn.Reset();
}

std::vector<std::string> CDatabaseHolder::GetPrincipals() const {
    constexpr int kPrincipalBytes = 30;
    const CorvalaConfig file(GetCfgPath());
    const int count = file.ReadInt("Principal", "Count", 0);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string key = "Principal" + std::to_string(i);
        std::string name = file.ReadText("Principal", key.c_str(), "", kPrincipalBytes);
        // With Count 3 and an empty Principal1, the result is Principal0 and Principal2, so an
        // index in it is not the key's number.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}
