// How every caller runs a report: the operator chooses the file, the page is written under
// the wait cursor, and the outcome is told, with an offer to open a written page at once.
#pragma once

#include <functional>
#include <string>

#include "com/types.h"

class CWnd;

namespace reports {

// The failure box's caption: the query result dialogs say "失败", the other callers "错误".
inline constexpr const char* kFailedCaption = "失败";
inline constexpr const char* kErrorCaption = "错误";

struct ReportRun {
    // The program folder; the chooser starts in its BackUp folder.
    std::string programFolder;
    // The name the chooser proposes; empty for a query result.
    std::string proposedName;
    std::string failureCaption = kErrorCaption;
};

// Writes the page with write(path) once the operator chose the path; nothing when the operator
// cancels. The result is what write gave (0 as well for a cancel). An error that write lets
// through still ends the wait cursor.
SHORT RunReport(CWnd* owner, const ReportRun& run,
                const std::function<SHORT(const std::string& path)>& write);

}  // namespace reports
