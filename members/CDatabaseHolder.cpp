/*
 * Opens the two databases and creates the currency and duty objects that the program shares
 * through theHolder. The order in Open matters: the folder locates the databases and the
 * configuration, and the duty load needs the title and the business connection.
 */
#include "CDatabaseHolder.h"

#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_cards/CardTables.h"
#include "common_codes/CodeTables.h"
#include "common_settings/CorvalaConfig.h"

CDatabaseHolder theHolder;

CDatabaseHolder::~CDatabaseHolder() {
    // Close does nothing when the open flag is 0, so the resets below also release a business
    // connection left when the member database failed to open.
    Close();
    m_pConnBusiness.Reset();
    m_pCurDuty.Reset();
    m_pCurrency.Reset();
    m_pConnMember.Reset();
}

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_strAppDir = ProgramFolderOr(folder);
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
    // Asks the same object for its currency interface; m_pCurrency keeps it alive after the local
    // pointer goes.
    if (HRESULT hr = utilities.As(m_pCurrency); FAILED(hr))
        throw com::LibraryObjectError(hr, "Sappeta", "bus_UtilitiesC");
    m_strPubTitle = PubTitleOf(m_strAppDir);
    CreateLongLived(CLSID_bus_CurDutyC, m_pCurDuty, "Sappeta", "bus_CurDutyC");
    m_pCurDuty.Load(m_strPubTitle, m_pConnBusiness.get());
    // A missing entry counts as 1.
    m_nCheckMemberKey = CorvalaConfig(GetCfgPath()).ReadInt("ServerSetting", "CheckMemberKey", 1);
    m_strNormalUser = "普通用户";
    // IsLimitTmMember compares a member's type with this text exactly.
    m_strLimitTmUser = "包时间会员";
    m_strStaffer = "工作人员";
}

void CDatabaseHolder::Close() {
    if (m_nOpened != 1) return;
    CloseFolderDatabase(m_pConnMember, "member", "Member.mdb");
    CloseFolderDatabase(m_pConnBusiness, "member", "Business.mdb");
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
