/*
 * Holds the browser's connection to the archive Stat.mdb, along with the money formatter and the
 * utilities object. Open sets the program folder first, because the archive's path and the
 * configuration path are both built from it. Lookups of names and dates are passed on to shared
 * functions and need no connection. DutyExists asks the archive itself, while the two renumbering
 * methods work on whatever connection the caller hands them. The SQL here runs through
 * parameterised commands built by the helpers at the top.
 */
#include "CDatabaseHolder.h"

#include <iostream>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "common_admin/AdminSettings.h"
#include "common_codes/CodeTables.h"
#include "common_records/RecordDates.h"

CDatabaseHolder g_DatabaseHolder;

namespace {

// Gives back a command bound to the connection, ready for its parameters. A command object that
// cannot be created raises a ComError, so callers need not check the result.
_CommandPtr CommandOn(_Connection* connection, const char* text) {
    _CommandPtr command;
    if (const HRESULT hr = com::CreateInstance(CLSID_Command, command); FAILED(hr))
        com::RaiseError(hr, IID__Command);
    command.PutRefActiveConnection(connection);
    command.PutCommandText(text);
    command.PutCommandType(adCmdText);
    return command;
}

// No parameter array: the command's own parameters are bound.
com::Variant NoParameters() {
    com::Variant none;
    none.vt = VT_ERROR;
    none.scode = DISP_E_PARAMNOTFOUND;
    return none;
}

// The question marks are filled by position, not by name, so calls must follow their order in the
// SQL text.
void AppendLong(const _CommandPtr& command, const char* name, LONG value) {
    command.GetParameters().Append(
        command.CreateParameter(name, adInteger, adParamInput, 4, com::Variant::FromI4(value)));
}

// The new number first, then the old one: "UPDATE <table> SET <column> = ? WHERE <column> = ?".
void Renumber(_Connection* connection, const char* text, const char* column, LONG oldID,
              LONG newID) {
    // With oldID 5 and newID 8 this sets 8 where the column is 5. The count of changed rows is not
    // passed on, so an old number that matches nothing goes unnoticed.
    const _CommandPtr command = CommandOn(connection, text);
    AppendLong(command, column, newID);
    AppendLong(command, column, oldID);
    com::Variant affected;
    command.Execute(&affected, NoParameters(), adCmdText);
}

}  // namespace

CDatabaseHolder::CDatabaseHolder() = default;

CDatabaseHolder::~CDatabaseHolder() {
    if (m_bOpen != 0 && m_pConn) {
        // Close can throw, and an exception leaving a destructor would end the program, so the
        // failure is only written to the error stream.
        try {
            m_pConn.Close();
        } catch (const com::ComError& error) {
            // Nothing is left to lose at the end: the archive is written statement by statement.
            std::cerr << "Ledgrane: closing the archive failed (0x" << std::hex
                      << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
        }
    }
    m_pUtilities.Reset();
    m_pConn.Reset();
    m_pCurrency.Reset();
}

void CDatabaseHolder::InitAppDir(const std::string& folder) {
    m_szAppDir = ProgramFolderOr(folder);
}

void CDatabaseHolder::Open(const std::string& folder) {
    InitAppDir(folder);
    // A money formatter that cannot be made leaves the field empty; the first amount says so.
    Ibus_UtilitiesCPtr first;
    // The object is created through its first interface and then asked for the one that formats
    // money.
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_UtilitiesC, first))) first.As(m_pCurrency);
    try {
        OpenFolderDatabase(m_pConn, m_szAppDir, "Stat.mdb");
    } catch (const com::ComError&) {
        // A failed opening is not thrown to the caller but shown by m_bOpen being 0. The utilities
        // object is not created in that case.
        m_bOpen = 0;
        return;
    }
    com::CreateInstance(CLSID_bus_UtilitiesC, m_pUtilities);
}

std::string CDatabaseHolder::GetCfgPath() const { return m_szAppDir + "/corvala.cfg"; }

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

// Machine types come from the configuration file, and the tables are built anew on each call,
// unlike the fixed lookups above.
std::string CDatabaseHolder::GetMachineTypeName(std::int16_t code) const {
    return codes::CodeTables(GetCfgPath()).GetMachineTypeName(code);
}

void CDatabaseHolder::GetMonthBegin(DATE date, std::time_t& monthBegin,
                                    std::time_t& dayBegin) const {
    records::MonthBegin(date, monthBegin, dayBegin);
}

DATE CDatabaseHolder::GetMonthEnd(DATE date) const { return records::MonthEnd(date); }

DATE CDatabaseHolder::GetDayEnd(DATE date) const { return records::DayEnd(date); }

// Title and number must both match, so a duty of another cafe under the same number gives 0.
int CDatabaseHolder::DutyExists(const std::string& pubTitle, LONG dutyID) const {
    const _CommandPtr command =
        CommandOn(m_pConn.get(), "SELECT * FROM BusTab_Duty WHERE PubTitle = ? AND DutyID = ?");
    command.GetParameters().Append(command.CreateParameter(
        "PubTitle", adBSTR, adParamInput, 30, com::Variant::FromUtf8(pubTitle.c_str())));
    AppendLong(command, "DutyID", dutyID);
    com::Variant affected;
    const _RecordsetPtr found = command.Execute(&affected, NoParameters(), adCmdText);
    // The recordset is detached from the connection before its rows are counted.
    found.PutRefActiveConnection(nullptr);
    return found.GetRecordCount() != 0 ? 1 : 0;
}

// Runs on the given connection, which need not be the archive's, and names only BusTab_Duty in its
// statement.
void CDatabaseHolder::RenumberDuty(_Connection* connection, LONG oldID, LONG newID) const {
    Renumber(connection, "UPDATE BusTab_Duty SET DutyID = ? WHERE DutyID = ?", "DutyID", oldID,
             newID);
}

void CDatabaseHolder::RenumberCheckOutID(_Connection* connection, LONG oldID, LONG newID) const {
    Renumber(connection, "UPDATE BusTab_User SET CheckOutID = ? WHERE CheckOutID = ?", "CheckOutID",
             oldID, newID);
}
