// The goods program's one holder of what every part of it reads: the program folder, the money
// formatter and the connection to Database/Commodity.mdb with its open flag.
#pragma once

#include <string>
#include <vector>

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
    // Creates the money formatter (a library object that cannot be created is raised as
    // com::LibraryObjectError) and opens the connection; a connection that does not open leaves
    // the open flag 0 and says nothing.
    void Open(const std::string& folder = {});
    // Closes the connection when it is open; a failing close is written to standard error.
    void Close();

    std::string GetCfgPath() const { return m_strAppDir + "/corvala.cfg"; }
    // corvala.cfg's persons in charge in their order, the empty ones left out.
    std::vector<std::string> GetPrincipals() const;
    // The name the lists give a sale's payment mode; empty for a code without one.
    std::string GetPaymentModeName(int code) const;

    std::string m_strAppDir;
    Ibus_UtilitiesCPtr m_pUtilities;
    Ibus_CurrencyCPtr m_pCurrency;
    _ConnectionPtr m_pConn;
    short m_nOpened = 1;
};

// The program's one holder, alive from before start-up to the end of the process.
extern CDatabaseHolder theHolder;
