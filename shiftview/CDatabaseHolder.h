// The shift viewer's one holder, alive for the whole run: the program folder (the server's), the
// connections to Database/Control.mdb, Business.mdb and Commodity.mdb with the installation's
// password, the money texts, the duty now running, and the code tables the lists name codes by.
//
// m_bOpen is 1 from construction and 0 once a connection could not be opened or the running
// duty could not be loaded: the start-up then tells the operator and ends.
#pragma once

#include <cstdint>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_codes/CodeTables.h"
#include "common_records/RecordsHolder.h"

class CDatabaseHolder : public IRecordsHolder {
public:
    CDatabaseHolder() = default;
    virtual ~CDatabaseHolder();
    CDatabaseHolder(const CDatabaseHolder&) = delete;
    CDatabaseHolder& operator=(const CDatabaseHolder&) = delete;

    // The folder of the running program; a test names its own folder.
    void InitAppDir(const std::string& folder = {});
    // corvala.cfg of the program folder.
    std::string GetCfgPath() const { return m_szAppDir + "/corvala.cfg"; }

    // The money object (a failure leaves it empty, as every amount then says), the three
    // connections in the order Control, Business, Commodity (the first failure stops them),
    // then the running duty of the installation's pub title, which opens one when none is.
    void Open(const std::string& folder = {});
    // Closes the open connections and lets go of everything, as the end of the run does.
    void Close();

    // The number of the duty now running.
    LONG DutyID() const;

    // The users on the books.
    _Connection* ControlConnection() const { return m_pConnControl.get(); }
    _Connection* BusinessConnection() const override { return m_pConnBusiness.get(); }
    _Connection* SellConnection() const override { return m_pConnCommodity.get(); }
    const Ibus_CurrencyCPtr& Currency() const override { return m_pCurrency; }
    std::string GetPaymentModeName(std::int32_t code) const override;
    std::string GetIncomeTypeName(std::int16_t code) const override;
    std::string GetUseModeName(std::int16_t code) const override;
    std::string GetCertificateTypeName(const std::string& code) const override;
    // The MachineType list of corvala.cfg, read at every call.
    std::string GetMachineTypeName(std::int16_t code) const override;
    std::string ProgramFolder() const override { return m_szAppDir; }

    std::string m_szAppDir;  // without a trailing separator
    Ibus_CurrencyCPtr m_pCurrency;
    Ibus_CurDutyCPtr m_pCurDuty;
    _ConnectionPtr m_pConnBusiness;
    _ConnectionPtr m_pConnCommodity;
    _ConnectionPtr m_pConnControl;
    SHORT m_bOpen = 1;
};

extern CDatabaseHolder theHolder;
