/*
 * Drives one page from a recordset to a file: the head, the rows of each record and the totals
 * collect as text in a ReportPage and go out piece by piece. A return or an exception before Close
 * leaves the ReportFile to its destructor, which removes the page.
 */
#include "RecordPages.h"

#include <iostream>

#include "common_reports/ReportFile.h"

namespace reports {

void Report(const std::string& path, const std::exception& error) {
    std::cerr << "report " << path << ": " << error.what() << "\n";
}

SHORT WriteRecords(_Recordset* records, const std::string& path, RecordPage&& kind) {
    const _RecordsetPtr rows(records);
    if (!rows) return 0;
    try {
        // An empty recordset returns before Open, so an existing page stays as it was.
        if (rows.GetRecordCount() <= 0) return 0;
        rows.MoveFirst();
        // A recordset of another kind fails here, before the file is touched.
        const RecordColumns columns(rows, kind.Columns());
        reports::ReportFile file;
        if (!file.Open(path)) return 0;
        ReportPage page;
        if (!kind.WriteHead(page, file)) return 0;
        while (!rows.GetEOF()) {
            kind.Record(page, columns);
            if (!page.Pending().empty() && !page.Flush(file)) return 0;
            rows.MoveNext();
        }
        kind.Totals(page);
        if (!page.Pending().empty() && !page.Flush(file)) return 0;
        kind.Tail(page);
        if (!page.Flush(file)) return 0;
        // Only a successful Close makes the result 1; a late write error can still surface there.
        return file.Close() ? 1 : 0;
    } catch (const com::ComError& error) {
        Report(path, error);
        return 0;
    }
}

void HeaderCells(ReportPage& page, std::initializer_list<std::pair<int, const char*>> cells) {
    for (const auto& [width, label] : cells) page.HeaderCell(width, label);
}

}  // namespace reports
