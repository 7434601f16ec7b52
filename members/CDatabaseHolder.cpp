#include "CDatabaseHolder.h"

#include <iostream>

#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_cards/CardTables.h"
#include "common_codes/CodeTables.h"
#include "common_settings/CorvalaConfig.h"
#include "shell/program_folder.h"

CDatabaseHolder theHolder;

namespace {

void CloseConnection(_ConnectionPtr& connection, const char* file) {
    if (!connection) return;
    try {
        connection.Close();
    } catch (const com::ComError& error) {
        std::cerr << "member: closing " << file << " failed (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
    }
}

}  // namespace

CDatabaseHolder::~CDatabaseHolder() {
    Close();
    m_pConnBusiness.Reset();
    m_pCurDuty.Reset();
    m_pCurrency.Reset();
    m_pConnMember.Reset();
}

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_strAppDir = folder.empty() ? shell::ProgramFolder() : folder;
    while (m_strAppDir.size() > 1 && m_strAppDir.back() == '/') m_strAppDir.pop_back();
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    m_nOpened = 1;
    try {
        OpenFolderDatabase(m_pConnBusiness, m_strAppDir, "Business.mdb");
        OpenFolderDatabase(m_pConnMember, m_strAppDir, "Member.mdb");
    } catch (const com::ComError&) {
        m_nOpened = 0;
        return;
    }
    Ibus_UtilitiesCPtr utilities;
    CreateLongLived(CLSID_bus_UtilitiesC, utilities, "Sappeta", "bus_UtilitiesC");
    if (HRESULT hr = utilities.As(m_pCurrency); FAILED(hr))
        throw com::LibraryObjectError(hr, "Sappeta", "bus_UtilitiesC");
    m_strPubTitle = PubTitleOf(m_strAppDir);
    CreateLongLived(CLSID_bus_CurDutyC, m_pCurDuty, "Sappeta", "bus_CurDutyC");
    m_pCurDuty.Load(m_strPubTitle, m_pConnBusiness.get());
    m_nCheckMemberKey = CorvalaConfig(GetCfgPath()).ReadInt("ServerSetting", "CheckMemberKey", 1);
    m_strNormalUser = "普通用户";
    m_strLimitTmUser = "包时间会员";
    m_strStaffer = "工作人员";
}

void CDatabaseHolder::Close() {
    if (m_nOpened != 1) return;
    CloseConnection(m_pConnMember, "Member.mdb");
    CloseConnection(m_pConnBusiness, "Business.mdb");
    m_pConnMember.Reset();
    m_pConnBusiness.Reset();
}

std::string GetCertificateTypeCode(const std::string& name) {
    return cards::PersonCertificateTypeCode(name);
}

std::string GetCertificateTypeName(const std::string& code) {
    return cards::PersonCertificateTypeName(code);
}

std::string GetEventName(int code) { return codes::GetMemberEventName(code); }
