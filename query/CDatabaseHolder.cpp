#include "CDatabaseHolder.h"

#include <iostream>
#include <utility>

#include "com/activation.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_codes/CodeTables.h"
#include "common_records/RecordDates.h"
#include "shell/program_folder.h"

CDatabaseHolder g_DatabaseHolder;

namespace {

void CloseConnection(const _ConnectionPtr& connection, const char* file) {
    if (!connection) return;
    try {
        connection.Close();
    } catch (const com::ComError& error) {
        // Nothing is left to lose at the end: the program only reads.
        std::cerr << "Findarr: closing " << file << " failed (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
    }
}

}  // namespace

CDatabaseHolder::~CDatabaseHolder() { Close(); }

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_szAppDir = folder.empty() ? shell::ProgramFolder() : folder;
    while (m_szAppDir.size() > 1 && m_szAppDir.back() == '/') m_szAppDir.pop_back();
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    m_bOpen = 1;
    Ibus_UtilitiesCPtr utilities;
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_UtilitiesC, utilities))) utilities.As(m_pCurrency);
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
    if (m_bOpen != 0) {
        CloseConnection(m_pConnBusiness, "Business.mdb");
        CloseConnection(m_pConnCommodity, "Commodity.mdb");
        CloseConnection(m_pConnMember, "Member.mdb");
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
