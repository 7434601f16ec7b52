// The member program's one holder of what every part of it reads: the program folder, the
// connections to Database/Business.mdb and Database/Member.mdb, the money formatter, the duty
// the server has open (every record the program writes carries it), the pub title, the owner's
// CheckMemberKey switch, the texts of the user kinds and the code tables.
#pragma once

#include <cstdint>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"

class CDatabaseHolder {
public:
    CDatabaseHolder() = default;
    ~CDatabaseHolder();
    CDatabaseHolder(const CDatabaseHolder&) = delete;
    CDatabaseHolder& operator=(const CDatabaseHolder&) = delete;

    // The folder without a trailing slash; empty: the running program's folder.
    void InitAppDir(const std::string& folder = {});
    // Opens both connections; either failing leaves the open flag 0 and nothing more is done.
    // Then the control objects: one that cannot be made raises com::LibraryObjectError, a
    // failing duty load com::ComError.
    void Open(const std::string& folder = {});
    // Closes the open connections; a failing close is written to standard error.
    void Close();

    std::string GetCfgPath() const { return m_strAppDir + "/corvala.cfg"; }
    bool IsLimitTmMember(const std::string& memberType) const {
        return memberType == m_strLimitTmUser;
    }

    std::string m_strAppDir;
    _ConnectionPtr m_pConnMember;
    Ibus_CurrencyCPtr m_pCurrency;
    Ibus_CurDutyCPtr m_pCurDuty;
    _ConnectionPtr m_pConnBusiness;
    std::string m_strPubTitle;
    std::int32_t m_nCheckMemberKey = 1;
    short m_nOpened = 1;
    std::string m_strNormalUser;
    std::string m_strLimitTmUser;
    std::string m_strStaffer;
};

// The two-digit code of a certificate's name ("00" for a name not in the table) and the name of
// a code (empty for a code not in it, "00" too).
std::string GetCertificateTypeCode(const std::string& name);
std::string GetCertificateTypeName(const std::string& code);
// The text of a member-history event, 1 to 11; empty for any other code.
std::string GetEventName(int code);

// The program's one holder, alive from before start-up to the end of the process.
extern CDatabaseHolder theHolder;
