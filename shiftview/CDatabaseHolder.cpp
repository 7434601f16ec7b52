#include "CDatabaseHolder.h"

#include "com/activation.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"

CDatabaseHolder theHolder;

CDatabaseHolder::~CDatabaseHolder() { Close(); }

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_szAppDir = ProgramFolderOr(folder);
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    m_bOpen = 1;
    m_pCurrency.Reset();
    // Without the money object the start says nothing; every amount of a list then fails.
    Ibus_UtilitiesCPtr utilities;
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_UtilitiesC, utilities)))
        (void)utilities.As(m_pCurrency);
    try {
        OpenFolderDatabase(m_pConnControl, m_szAppDir, "Control.mdb");
        OpenFolderDatabase(m_pConnBusiness, m_szAppDir, "Business.mdb");
        OpenFolderDatabase(m_pConnCommodity, m_szAppDir, "Commodity.mdb");
    } catch (const com::ComError&) {
        m_bOpen = 0;
        return;
    }
    m_pCurDuty.Reset();
    try {
        CreateLongLived(CLSID_bus_CurDutyC, m_pCurDuty, "Sappeta", "bus_CurDutyC");
        m_pCurDuty.Load(PubTitleOf(m_szAppDir), m_pConnBusiness.get());
    } catch (const std::exception&) {
        // No running duty, nothing to show: the start ends as for a database that did not open.
        m_pCurDuty.Reset();
        Close();
        m_bOpen = 0;
    }
}

void CDatabaseHolder::Close() {
    if (m_bOpen == 1) {
        CloseFolderDatabase(m_pConnBusiness, "Shiftglass", "Business.mdb");
        CloseFolderDatabase(m_pConnCommodity, "Shiftglass", "Commodity.mdb");
        CloseFolderDatabase(m_pConnControl, "Shiftglass", "Control.mdb");
    }
    m_pConnControl.Reset();
    m_pConnCommodity.Reset();
    m_pConnBusiness.Reset();
    m_pCurDuty.Reset();
    m_pCurrency.Reset();
}

LONG CDatabaseHolder::DutyID() const { return m_pCurDuty.GetDutyID(); }

std::string CDatabaseHolder::GetPaymentModeName(std::int32_t code) const {
    return codes::GetPaymentModeName(code);
}

std::string CDatabaseHolder::GetIncomeTypeName(std::int16_t code) const {
    return codes::GetIncomeTypeName(code);
}

std::string CDatabaseHolder::GetUseModeName(std::int16_t code) const {
    return codes::GetUseModeName(code);
}

std::string CDatabaseHolder::GetCertificateTypeName(const std::string& code) const {
    return codes::GetCertificateTypeName(code);
}

std::string CDatabaseHolder::GetMachineTypeName(std::int16_t code) const {
    return codes::CodeTables(GetCfgPath()).GetMachineTypeName(code);
}
