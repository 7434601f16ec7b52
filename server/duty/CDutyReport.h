// The hand-over report: the HTML page every hand-over writes for the duty it closes, GBK with
// line feeds and no byte-order mark, replaced when it exists.
#pragma once

#include <string>
#include <vector>

#include "ADODB.h"
#include "SappetaPtr.h"

class CDutyReport {
public:
    CDutyReport() = default;
    virtual ~CDutyReport() = default;

    // 1 when the page was written; 0 for a missing record set, a summary of another size than
    // thirteen or a file that cannot be made. Reads only the first duty row; a failure while
    // reading it raises and leaves the page as far as it got.
    SHORT BuildDutyReportHtml(const std::string& baseName, _Recordset* duty,
                              const std::vector<std::string>& summary, const std::string& path,
                              const Ibus_CurrencyCPtr& currency);
};
