// Findarr's one holder, alive for the whole run: the program folder (the server's), the
// connections to the server's live Database/Business.mdb, Commodity.mdb and Member.mdb with the
// installation's password, the money texts, the cafe's pub title and its current duty, and the
// code tables and date bounds the tree and the lists share.
//
// m_bOpen is 1 from construction and 0 once a connection could not be opened: the connections
// opened before stay open, nothing after is done, and the start-up tells the operator and ends.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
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

    // The money object (a failure leaves it empty, as every amount then says), the connections
    // in the order Business, Commodity, Member, then the pub title and the current duty, which
    // opens one for this cafe when the database has none. A duty that does not load raises
    // com::ComError to the caller.
    void Open(const std::string& folder = {});
    // Closes the open connections in the order Business, Commodity, Member and lets go of
    // everything, as the end of the run does; a second call does nothing.
    void Close();

    std::string GetPaymentModeName(std::int32_t code) const override;
    std::string GetIncomeTypeName(std::int16_t code) const override;
    // 1 "局域网", 2 "互联网", else empty.
    std::string GetUseModeName(std::int16_t code) const override;
    std::string GetCertificateTypeName(const std::string& code) const override;
    // The MachineType list of corvala.cfg, read at every call.
    std::string GetMachineTypeName(std::int16_t code) const override;

    // Local time: 00:00:00 of the date's month's first day and of the date's own day.
    void GetMonthBegin(DATE date, std::time_t& monthBegin, std::time_t& dayBegin) const;
    DATE GetMonthEnd(DATE date) const;
    DATE GetDayEnd(DATE date) const;

    // The business tables through the Business connection, the goods sales through Commodity.
    _Connection* BusinessConnection() const override { return m_pConnBusiness.get(); }
    _Connection* SellConnection() const override { return m_pConnCommodity.get(); }
    const Ibus_CurrencyCPtr& Currency() const override { return m_pCurrency; }
    std::string ProgramFolder() const override { return m_szAppDir; }

    std::string m_szAppDir;  // without a trailing separator
    Ibus_CurrencyCPtr m_pCurrency;
    Ibus_CurDutyCPtr m_pCurDuty;
    _ConnectionPtr m_pConnBusiness;
    _ConnectionPtr m_pConnCommodity;
    _ConnectionPtr m_pConnMember;
    std::string m_strPubTitle;
    SHORT m_bOpen = 1;
};

extern CDatabaseHolder g_DatabaseHolder;
