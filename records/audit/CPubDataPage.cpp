/*
 * Keeps a page's choice of pubs in step with the files in the CurData folder. The button and the
 * automatic timer both call the derived page's Fetch and, if files came, RefreshPubList, which
 * rebuilds the choice from the file names and passes the selected pub to ShowPub. Choosing an
 * entry by hand goes to ShowPub directly. The helpers below read the folder, take names apart and
 * convert times.
 */
#include "CPubDataPage.h"

#include <QDialog>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "AuditPageParts.h"
#include "CRtDataSheet.h"
#include "clock/clock.h"
#include "ftp/windows_pattern.h"
#include "ui/combo_box.h"
#include "ui/modal_driver.h"

namespace audit {

std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets the error code, and the result is an empty list instead
    // of an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string name = entry->path().filename().string();
        if (ftp::MatchesWindowsPattern(name, pattern)) names.push_back(name);
    }
    // Directory iteration has no specified order; sorting is what makes the first entry
    // predictable.
    std::sort(names.begin(), names.end());
    return names;
}

// The extension ends the title at the last dot, but the pub ends at the first underscore:
// "A_B_C.dat" gives "A".
std::string PubOfFile(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
    const auto underscore = title.find('_');
    return underscore == std::string::npos ? std::string() : title.substr(0, underscore);
}

long TodayKey() {
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // The value -1 makes mktime work out daylight saving for midnight itself; on a changeover day
    // the flag valid now could be wrong by an hour.
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

std::string LocalMinute(long stamp) {
    const std::time_t time = stamp;
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

}  // namespace audit

CPubDataPage::CPubDataPage(UINT templateId, const std::string& caption, Ids ids)
    : CPropertyPage(templateId, caption),
      ids_(ids),
      choice_(new CComboBox(Dialog(), CBS_DROPDOWNLIST)) {
    ui::SetControlId(choice_, ids_.choice);
    OnCommandId(static_cast<UINT>(ids_.update), [this] { OnUpdateNow(); });
    OnCommandId(static_cast<UINT>(ids_.autoUpdate), [this] { OnAutoUpdate(); });
    OnControlNotify(CBN_SELCHANGE, static_cast<UINT>(ids_.choice), [this] {
        const int chosen = choice_->GetCurSel();
        if (chosen >= 0) ShowPub(choice_->GetLBText(chosen));
    });
}

bool CPubDataPage::OpenedForThisPage(SHORT index) const { return OpenPageOf(*this) == index; }

void CPubDataPage::RefreshPubList() {
    choice_->ResetContent();
    for (const std::string& name :
         audit::FilesMatching(audit::FolderOf("CurData"), PubFilePattern())) {
        const std::string pub = audit::PubOfFile(name);
        if (!pub.empty()) choice_->AddString(pub);
    }
    // With no matching files the remembered pub and the data on display stay as they are.
    if (choice_->GetCount() == 0) return;
    const int found = m_strPub.empty() ? -1 : choice_->FindString(-1, m_strPub);  // (1)
    if (found >= 0) {
        choice_->SetCurSel(found);
    } else {
        choice_->SetCurSel(0);
        m_strPub = choice_->GetLBText(0);
    }
    // Passes the entry's full text, not m_strPub, because the match goes by the beginning of the
    // name and the entry may be longer.
    ShowPub(choice_->GetLBText(choice_->GetCurSel()));
}

void CPubDataPage::OnUpdateNow() {
    // The button is disabled before the fetch starts, so it cannot be pressed again while the
    // transfer runs.
    audit::RestUpdateButton(*this, ids_.update);
    if (Fetch() > 0) {
        RefreshPubList();
    } else {
        MessageBox("没有新数据！", ui::kCaptionNotice, MB_OK | MB_ICONINFORMATION);
    }
}

void CPubDataPage::OnAutoUpdate() { audit::FollowAutoUpdateBox(*this, ids_.autoUpdate); }

void CPubDataPage::OnTimer(UINT_PTR id) {
    if (audit::WakeUpdateButton(*this, ids_.update, id)) return;
    // Without new files the automatic update stays silent, whereas a press of the button reports
    // it.
    if (id == audit::kAutoTimer && Fetch() > 0) RefreshPubList();
}
