/*
 * Asks for a file name, has the given write function fill the file, then reports the outcome and
 * offers to open the page. A result of 0 means that the user cancelled or that write returned 0;
 * only the second shows a message.
 */
#include "common_reports/ReportRun.h"

#include "shell/shell_runner.h"
#include "text/paths.h"
#include "ui/file_dialog.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"
#include "ui/wnd.h"

namespace reports {

namespace {

constexpr int kShowNormal = 1;

int Ask(CWnd* owner, const std::string& text, const std::string& caption, UINT style) {
    // Without an owner window the request goes straight to the current modal driver, with the same
    // text, caption and style.
    if (owner != nullptr) return owner->MessageBox(text, caption, style);
    ui::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = style;
    return ui::ModalDriver::Current().ShowMessageBox(request);
}

}  // namespace

SHORT RunReport(CWnd* owner, const ReportRun& run,
                const std::function<SHORT(const std::string& path)>& write) {
    CFileDialog dialog(FALSE, "htm", run.proposedName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING,
                       "Nestiva报表文件(*.htm)|*.htm|", owner);
    dialog.m_strInitialDir = run.programFolder + "/" + text::PathFromWindows("BackUp");
    if (dialog.DoModal() != IDOK) return 0;
    const std::string path = dialog.GetPathName();

    SHORT written = 0;
    {
        // The inner scope ends the wait cursor before a message box asks for an answer.
        CWaitCursor wait;
        written = write(path);
    }
    if (written == 0) {
        Ask(owner, "生成报表失败，可能因为没有记录或未知错误！", run.failureCaption,
            MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (Ask(owner, "生成报表完成，是否立即查看？", ui::kCaptionQuestion,
            MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The viewer runs on its own; nobody waits for it.
        ShellExecute(owner, "open", path.c_str(), nullptr, nullptr, kShowNormal);
    }
    return written;
}

}  // namespace reports
