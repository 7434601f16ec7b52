/*
 * Keeps the settlement records of CurTab_Settlement and the marks, in tables the caller names,
 * that tell which check-out numbers are booked. FindRecord and ReadRecords hand a SELECT to
 * ReadAll, which runs it and has ReadRecord turn each row into a Record. WriteRecord and
 * ReadRecord must agree on the columns, so a new field has to be added to both. No function here
 * begins a transaction, so each statement joins the one the caller has open on that connection.
 */
#include "users/SettlementRecord.h"

#include <string>

#include "dbframe/DataCommand.h"
#include "users/Rows.h"

namespace settlement {

namespace {

using dbframe::DataCommand;

constexpr long kUserIDWidth = 12;
constexpr long kTitleWidth = 30;

// Each read runs only while the ones before it succeeded, so the first failure is the one
// returned. The record is then only partly filled, and ReadAll drops it.
HRESULT ReadRecord(const Rows& rows, Record& record) {
    SHORT kind = 0;
    Sums& m = record.Money;
    HRESULT hr = rows.ReadLong("CheckOutID", record.CheckOutID);
    if (SUCCEEDED(hr)) hr = rows.ReadText("UserID", record.UserID);
    if (SUCCEEDED(hr)) hr = rows.ReadShort("Kind", kind);
    if (SUCCEEDED(hr)) hr = rows.ReadDate("SettleTm", record.SettleTm);
    if (SUCCEEDED(hr)) hr = rows.ReadLong("DutyID", record.Duty.DutyID);
    if (SUCCEEDED(hr)) hr = rows.ReadDate("DutyDate", record.Duty.DutyDate);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("PubTitle", record.Duty.PubTitle);
    // Pairs each money column with its field, so the loop below can treat the ten alike.
    const struct {
        const char* column;
        CY* value;
    } money[] = {{"CashIncome", &m.CashIncome},         {"RsvIncome", &m.RsvIncome},
                 {"RsvRemain", &m.RsvRemain},           {"ComputerConsume", &m.ComputerConsume},
                 {"ServiceConsume", &m.ServiceConsume}, {"ChangeOfRsv", &m.ChangeOfRsv},
                 {"PaymentByCash", &m.PaymentByCash},   {"FactPaymentByCash", &m.FactPaymentByCash},
                 {"CashCharge", &m.CashCharge},         {"RsvCharge", &m.RsvCharge}};
    for (const auto& column : money)
        if (SUCCEEDED(hr)) hr = rows.ReadMoney(column.column, *column.value);
    if (SUCCEEDED(hr)) hr = rows.ReadLong("Timer", m.Timer);
    if (SUCCEEDED(hr)) hr = rows.ReadDate("EndTm", m.EndTm);
    if (SUCCEEDED(hr)) hr = rows.ReadTextOrEmpty("Reason", m.Reason);
    // A row older than the MemberDot column holds NULL there. The field then keeps its default,
    // kNoMemberDot.
    bool noPoints = true;
    if (SUCCEEDED(hr)) hr = rows.IsNull("MemberDot", noPoints);
    if (SUCCEEDED(hr) && !noPoints) hr = rows.ReadLong("MemberDot", m.MemberDot);
    // Every negative number becomes the one value that means "no points": a stored -7 is read as
    // -1.
    if (SUCCEEDED(hr) && m.MemberDot < 0) m.MemberDot = Sums::kNoMemberDot;
    // Only 1 to 4 are known kinds. A row with 0 or 5 fails here, so no caller gets a Record whose
    // Kind is outside the enum.
    if (SUCCEEDED(hr) && (kind < 1 || kind > 4)) hr = E_UNEXPECTED;
    record.Kind = static_cast<RecordKind>(kind);
    return hr;
}

// The vector is emptied first, but not after a failure, so a caller must go by the HRESULT and not
// by the size.
HRESULT ReadAll(DataCommand& command, _Connection* control, std::vector<Record>& records) {
    records.clear();
    _Recordset* found = nullptr;
    HRESULT hr = command.Open(control, &found);
    Rows rows(found);
    if (FAILED(hr)) return hr;
    return rows.ForEach([&] {
        Record record;
        HRESULT read = ReadRecord(rows, record);
        if (SUCCEEDED(read)) records.push_back(std::move(record));
        return read;
    });
}

// A table name cannot be a ? parameter, so it is joined into the text. "INSERT INTO " and
// kBusinessMarks give "INSERT INTO BusTab_Settled(CheckOutID) VALUES(?)"; the pieces bring their
// own spaces.
std::string MarkStatement(const char* start, const char* table, const char* rest) {
    return std::string(start) + table + rest;
}

}  // namespace

HRESULT WriteRecord(const Record& record, _Connection* control) {
    const Sums& m = record.Money;
    // The ? marks have no names, so the calls below must keep the order of the column list.
    // MemberDot is written even when it is kNoMemberDot, as -1 and not as NULL.
    return DataCommand(
               "INSERT INTO CurTab_Settlement(CheckOutID,UserID,Kind,SettleTm,DutyID,DutyDate,"
               "PubTitle,CashIncome,RsvIncome,RsvRemain,ComputerConsume,ServiceConsume,"
               "ChangeOfRsv,PaymentByCash,FactPaymentByCash,CashCharge,RsvCharge,Timer,EndTm,"
               "Reason,MemberDot) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .Long("CheckOutID", record.CheckOutID)
        .Text("UserID", record.UserID, kUserIDWidth)
        .Short("Kind", static_cast<SHORT>(record.Kind))
        .Date("SettleTm", record.SettleTm)
        .Long("DutyID", record.Duty.DutyID)
        .Date("DutyDate", record.Duty.DutyDate)
        .Text("PubTitle", record.Duty.PubTitle, kTitleWidth)
        .Money("CashIncome", m.CashIncome)
        .Money("RsvIncome", m.RsvIncome)
        .Money("RsvRemain", m.RsvRemain)
        .Money("ComputerConsume", m.ComputerConsume)
        .Money("ServiceConsume", m.ServiceConsume)
        .Money("ChangeOfRsv", m.ChangeOfRsv)
        .Money("PaymentByCash", m.PaymentByCash)
        .Money("FactPaymentByCash", m.FactPaymentByCash)
        .Money("CashCharge", m.CashCharge)
        .Money("RsvCharge", m.RsvCharge)
        .Long("Timer", m.Timer)
        .Date("EndTm", m.EndTm)
        .Text("Reason", m.Reason, kTitleWidth)
        .Long("MemberDot", m.MemberDot)
        .Execute(control);
}

HRESULT UpgradeRecords(_Connection* control) {
    _Recordset* probe = nullptr;
    // The condition is never true, so no row comes back; the statement only tests whether the
    // column exists. Once it does, a further call changes nothing.
    const HRESULT has =
        DataCommand("SELECT MemberDot FROM CurTab_Settlement WHERE 0 = 1").Open(control, &probe);
    const Rows released(probe);
    if (SUCCEEDED(has)) return S_OK;
    return DataCommand("ALTER TABLE CurTab_Settlement ADD COLUMN MemberDot INTEGER")
        .Execute(control);
}

HRESULT RemoveRecord(LONG checkOutID, _Connection* control) {
    return DataCommand("DELETE FROM CurTab_Settlement WHERE CheckOutID = ?")
        .Long("CheckOutID", checkOutID)
        .Execute(control);
}

// No record is a success with found false. The caller's record is changed only when one was found.
HRESULT FindRecord(BSTR userID, _Connection* control, Record& record, bool& found) {
    DataCommand command("SELECT * FROM CurTab_Settlement WHERE UserID = ?");
    command.Text("UserID", userID, kUserIDWidth);
    std::vector<Record> records;
    HRESULT hr = ReadAll(command, control, records);
    found = SUCCEEDED(hr) && !records.empty();
    if (found) record = std::move(records.front());
    return hr;
}

HRESULT ReadRecords(_Connection* control, std::vector<Record>& records) {
    // Openings have negative numbers, so they come before the check-outs: -3 before 12.
    DataCommand command("SELECT * FROM CurTab_Settlement ORDER BY CheckOutID");
    return ReadAll(command, control, records);
}

HRESULT IsRecorded(LONG checkOutID, _Connection* control, bool& held) {
    LONG count = 0;
    HRESULT hr = DataCommand("SELECT Count(*) AS N FROM CurTab_Settlement WHERE CheckOutID = ?")
                     .Long("CheckOutID", checkOutID)
                     .Scalar(control, "N", dbframe::Null::Maps, &count);
    // False also when the query failed, so the HRESULT must be looked at before held is believed.
    held = SUCCEEDED(hr) && count > 0;
    return hr;
}

HRESULT IsMarked(const char* table, LONG checkOutID, _Connection* connection, bool& marked) {
    LONG count = 0;
    HRESULT hr =
        DataCommand(MarkStatement("SELECT Count(*) AS N FROM ", table, " WHERE CheckOutID = ?"))
            .Long("CheckOutID", checkOutID)
            .Scalar(connection, "N", dbframe::Null::Maps, &count);
    marked = SUCCEEDED(hr) && count > 0;
    return hr;
}

// The connection must be to the database that holds the table, as the mark belongs with the share
// booked there.
HRESULT Mark(const char* table, LONG checkOutID, _Connection* connection) {
    return DataCommand(MarkStatement("INSERT INTO ", table, "(CheckOutID) VALUES(?)"))
        .Long("CheckOutID", checkOutID)
        .Execute(connection);
}

}  // namespace settlement
