/*
 * Opens the program's shared databases and keeps them, with the money object and the current duty,
 * for the other parts of the program. Open works in a fixed order, since the duty is loaded with
 * the title and the Business connection; Close gives everything back. The name and date methods
 * pass their calls on to the shared code tables and record dates.
 */
#include "CDatabaseHolder.h"

#include <utility>

#include "com/activation.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_codes/CodeTables.h"
#include "common_records/RecordDates.h"

CDatabaseHolder g_DatabaseHolder;

CDatabaseHolder::~CDatabaseHolder() { Close(); }

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_szAppDir = ProgramFolderOr(folder);
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    m_bOpen = 1;
    Ibus_UtilitiesCPtr utilities;
    // A failure here does not stop the opening: m_pCurrency stays empty and the databases are
    // still tried.
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_UtilitiesC, utilities))) utilities.As(m_pCurrency);
    // Pointers to the members, so the handler below can reset the one that failed. If Commodity
    // fails, Business stays open, Member is not tried, and neither title nor duty is loaded.
    for (auto [connection, file] :
         {std::pair{&m_pConnBusiness, "Business.mdb"},
          std::pair{&m_pConnCommodity, "Commodity.mdb"}, std::pair{&m_pConnMember, "Member.mdb"}}) {
        try {
            OpenFolderDatabase(*connection, m_szAppDir, file);
        } catch (const com::ComError&) {
            // The ones opened before stay open; the one that failed is not kept half made.
            connection->Reset();
            m_bOpen = 0;
            return;
        }
    }
    m_strPubTitle = PubTitleOf(m_szAppDir);
    CreateLongLived(CLSID_bus_CurDutyC, m_pCurDuty, "Sappeta", "bus_CurDutyC");
    m_pCurDuty.Load(m_strPubTitle, m_pConnBusiness.get());
}

void CDatabaseHolder::Close() {
    // After a failed Open this is 0, and the connections opened before are just released by the
    // resets below.
    if (m_bOpen != 0) {
        CloseFolderDatabase(m_pConnBusiness, "Findarr", "Business.mdb");
        CloseFolderDatabase(m_pConnCommodity, "Findarr", "Commodity.mdb");
        CloseFolderDatabase(m_pConnMember, "Findarr", "Member.mdb");
    }
    m_pConnMember.Reset();
    m_pConnCommodity.Reset();
    m_pConnBusiness.Reset();
    m_pCurDuty.Reset();
    m_pCurrency.Reset();
}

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

void CDatabaseHolder::GetMonthBegin(DATE date, std::time_t& monthBegin,
                                    std::time_t& dayBegin) const {
    records::MonthBegin(date, monthBegin, dayBegin);
}

DATE CDatabaseHolder::GetMonthEnd(DATE date) const { return records::MonthEnd(date); }

DATE CDatabaseHolder::GetDayEnd(DATE date) const { return records::DayEnd(date); }
