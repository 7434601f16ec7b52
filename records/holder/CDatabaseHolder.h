// Ledgrane's one holder, alive for the whole run: the program folder, the open connection to
// the archive Database/Stat.mdb, the money texts and the user category of the control objects,
// and the small services the browser, its queries, reports and imports share.
//
// (1) The database password is read at the open, handed to the connection and wiped; the
//     holder never keeps, shows or logs it.
// (2) m_bOpen is 1 from construction and 0 once the archive could not be opened (a missing
//     file, a wrong password, a missing provider): nothing is created on disk, the start-up
//     then tells the operator and ends.
// (3) The archive keeps a duty's records together: deleting a duty takes its rows in the
//     other tables, renumbering a duty or a check-out carries the new number to them. Each
//     statement here changes its one table.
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
    CDatabaseHolder();
    virtual ~CDatabaseHolder();
    CDatabaseHolder(const CDatabaseHolder&) = delete;
    CDatabaseHolder& operator=(const CDatabaseHolder&) = delete;

    // The folder of the running program; a test names its own folder.
    void InitAppDir(const std::string& folder = {});
    // (1), (2). The folder as InitAppDir takes it.
    void Open(const std::string& folder = {});

    // corvala.cfg of the program folder.
    std::string GetCfgPath() const;

    std::string GetPaymentModeName(std::int32_t code) const override;
    std::string GetIncomeTypeName(std::int16_t code) const override;
    std::string GetUseModeName(std::int16_t code) const override;
    std::string GetCertificateTypeName(const std::string& code) const override;
    // The MachineType list of the program folder's corvala.cfg.
    std::string GetMachineTypeName(std::int16_t code) const override;

    // Local time: 00:00:00 of the date's month's first day and of the date's own day.
    void GetMonthBegin(DATE date, std::time_t& monthBegin, std::time_t& dayBegin) const;
    DATE GetMonthEnd(DATE date) const;
    DATE GetDayEnd(DATE date) const;

    // 1 when the archive holds a duty of this cafe with this number, else 0. Errors of the
    // archive are raised as com::ComError.
    int DutyExists(const std::string& pubTitle, LONG dutyID) const;
    // On the database of the given connection (3); errors are raised as com::ComError.
    void RenumberDuty(_Connection* connection, LONG oldID, LONG newID) const;
    void RenumberCheckOutID(_Connection* connection, LONG oldID, LONG newID) const;

    // The lists read everything through the archive.
    _Connection* BusinessConnection() const override { return m_pConn.get(); }
    _Connection* SellConnection() const override { return m_pConn.get(); }
    const Ibus_CurrencyCPtr& Currency() const override { return m_pCurrency; }
    std::string ProgramFolder() const override { return m_szAppDir; }

    std::string m_szAppDir;  // without a trailing separator
    Ibus_CurrencyCPtr m_pCurrency;
    _ConnectionPtr m_pConn;
    Ibus_UtilitiesCPtr m_pUtilities;
    SHORT m_bOpen = 1;
};

extern CDatabaseHolder g_DatabaseHolder;
