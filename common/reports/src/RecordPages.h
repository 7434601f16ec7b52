// The loop every record page of the writer shares, for the pages of CHtmlReport.cpp,
// MemberPages.cpp and GoodsPages.cpp.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"
#include "common_reports/ReportPage.h"
#include "common_reports/ReportValues.h"

namespace reports {

class ReportFile;

// One page of one record kind: the columns it reads, its head with the header rows, the rows
// of one record and its totals row.
class RecordPage {
public:
    virtual ~RecordPage() = default;
    virtual std::vector<const char*> Columns() const = 0;
    virtual void Head(ReportPage& page) = 0;
    // The head as the page writes it: in one piece unless the page says otherwise.
    virtual bool WriteHead(ReportPage& page, ReportFile& file) {
        Head(page);
        return page.Flush(file);
    }
    // May write nothing: a record the page leaves out.
    virtual void Record(ReportPage& page, const RecordColumns& record) = 0;
    virtual void Totals(ReportPage&) {}
    // The end of the page: the data table's and the page's own.
    virtual void Tail(ReportPage& page) { page.Tail(); }
};

// A page that failed: the reason on standard error.
void Report(const std::string& path, const std::exception& error);

// (2) (3) (4) of CHtmlReport.h: the head in one piece, each record in one, the totals in one
// and the tail in one.
SHORT WriteRecords(_Recordset* records, const std::string& path, RecordPage&& kind);

void HeaderCells(ReportPage& page, std::initializer_list<std::pair<int, const char*>> cells);

}  // namespace reports
