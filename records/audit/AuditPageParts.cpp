/*
 * Builds folder paths under the application directory held by the global database holder, and runs
 * two timers on a page, one following a check box and one ending a button's rest.
 */
#include "AuditPageParts.h"

#include <QAbstractButton>

#include "CDatabaseHolder.h"
#include "ui/wnd.h"

namespace audit {

std::string ProgramFolder() { return g_DatabaseHolder.m_szAppDir; }

std::string FolderOf(const char* name) { return ProgramFolder() + "/" + name; }

void FollowAutoUpdateBox(CWnd& page, int boxId) {
    // A missing control and a control that is no button both give null here and count as an
    // unticked box, so the timer is stopped.
    const auto* box = dynamic_cast<QAbstractButton*>(page.GetDlgItem(boxId));
    if (box != nullptr && box->isChecked()) {
        page.SetTimer(kAutoTimer, kMinute);
    } else {
        page.KillTimer(kAutoTimer);
    }
}

void RestUpdateButton(CWnd& page, int buttonId) {
    if (QWidget* button = page.GetDlgItem(buttonId)) button->setEnabled(false);
    page.SetTimer(kButtonTimer, kMinute);
}

bool WakeUpdateButton(CWnd& page, int buttonId, UINT_PTR timer) {
    if (timer != kButtonTimer) return false;
    if (QWidget* button = page.GetDlgItem(buttonId)) button->setEnabled(true);
    page.KillTimer(kButtonTimer);
    return true;
}

}  // namespace audit
