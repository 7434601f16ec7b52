// The shift-data file: one duty's records carried out of the live databases in eleven tables,
// each written by one INSERT per row with positional parameters. The server's hand-over, the
// data-management program and the local query program all write and read it with these lists.
#pragma once

#include <span>
#include <string>

#include "ADODB.h"

namespace shift {

// What a NULL of the source row becomes in the file; None: the copy of the table fails there.
enum class NullRule { None, EmptyText, Zero };

struct Column {
    const char* name;
    LONG type;  // the parameter's ADO type: adInteger, adSmallInt, adCurrency, adDate, adBSTR
    LONG size;  // for a text its maximum length in characters
    NullRule null;
    VARTYPE valueType;  // the type the value is held in before it is bound
};

struct Table {
    const char* name;
    const char* insert;  // used as it stands, spaces included
    std::span<const Column> columns;
};

enum TableIndex {
    kDuty,
    kUser,
    kUseHistory,
    kBadDebts,
    kCashIncome,
    kEvent,
    kRsvIncome,
    kStafferUse,
    kSell,
    kRsvConsume,
    kRsvSale,
    kTableCount
};

// The eleven tables in the order the export fills them.
std::span<const Table> Tables();
const Table& TableAt(TableIndex index);

// "<folder>/DBTemplet/TL_Trans.mdb": the empty file every shift-data file starts as.
std::string TemplatePath(const std::string& programFolder);

// The connection text of a shift-data file. It holds the password: never log it.
std::string ConnectionText(const std::string& path, const std::string& password);

// An operator's text made fit for a part of a file name: each of \ / : * ? " < > | and every
// control character becomes "-", everything else stays, so the name's "_" and "@" still split.
std::string SafeNamePart(const std::string& text);

// "<pub title>_<date as %Y年%m月%d日>_<duty name>", the report's name and the title it shows.
std::string DutyBaseName(const std::string& pubTitle, DATE dutyDate, const std::string& dutyName);
// "<base name>@<duty number>", the shift-data file's name without its extension.
std::string DataFileBaseName(const std::string& pubTitle, DATE dutyDate,
                             const std::string& dutyName, LONG dutyID);

}  // namespace shift
