/*
 * Runs the file and folder choosers through the current ModalDriver. DoModal packs the dialog's
 * settings into one request and stores the chosen paths, which the name, extension and iteration
 * getters read afterwards. BrowseForFolder uses none of that state and can confine the choice to a
 * root folder.
 */
#include "ui/file_dialog.h"

#include <QFileInfo>

#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "ui/wnd.h"

namespace {

std::size_t NameStart(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    // Without a separator the whole path is the name, hence 0.
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const std::string& defaultExtension,
                         const std::string& fileName, DWORD flags, const std::string& filter,
                         CWnd* parent)
    : open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension),
      fileName_(fileName),
      flags_(flags),
      filter_(filter),
      parent_(parent) {}

INT_PTR CFileDialog::DoModal() {
    ui::FileChoiceRequest request;
    request.owner = parent_ != nullptr ? parent_->Widget() : nullptr;
    request.open = open_;
    request.title = m_strTitle;
    request.initialFolder = m_strInitialDir;
    request.fileName = fileName_;
    request.defaultExtension = defaultExtension_;
    request.filter = filter_;
    request.mustExist = (flags_ & OFN_FILEMUSTEXIST) != 0;
    request.promptOverwrite = (flags_ & OFN_OVERWRITEPROMPT) != 0;
    request.followLinks = (flags_ & OFN_NODEREFERENCELINKS) == 0;
    // Cleared before asking, so a cancelled run leaves no paths from an earlier one.
    paths_.clear();
    path_.clear();
    // Multiple selection applies only to opening; these paths are kept as returned, without the
    // default extension, and the first one becomes path_.
    if (open_ && (flags_ & OFN_ALLOWMULTISELECT)) {
        request.multiple = true;
        auto chosen = ui::ModalDriver::Current().ChooseFiles(request);
        if (!chosen || chosen->empty()) return IDCANCEL;
        paths_ = std::move(*chosen);
        path_ = paths_.front();
        return IDOK;
    }
    const auto chosen = ui::ModalDriver::Current().ChooseFile(request);
    if (!chosen || chosen->empty()) return IDCANCEL;
    path_ = *chosen;
    // A name typed without an extension gets the default one.
    if (!defaultExtension_.empty() && GetFileExt().empty()) path_ += "." + defaultExtension_;
    paths_ = {path_};
    return IDOK;
}

// The position is a one-based index and 0 means the end: with two paths it goes 1, 2, 0. An
// out-of-range position returns an empty string and becomes 0.
std::string CFileDialog::GetNextPathName(POSITION& pos) const {
    if (pos == 0 || pos > paths_.size()) {
        pos = 0;
        return {};
    }
    std::string path = paths_[pos - 1];
    pos = pos < paths_.size() ? pos + 1 : 0;
    return path;
}

std::string CFileDialog::GetFileName() const { return path_.substr(NameStart(path_)); }

std::string CFileDialog::GetFileExt() const {
    const std::string name = GetFileName();
    // Searched in the name alone, so a dot in a folder does not count: "/a.b/c" has no extension.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

namespace ui {

std::optional<std::string> BrowseForFolder(CWnd* owner, const std::string& title,
                                           const std::string& initialFolder,
                                           const std::string& rootFolder) {
    FolderChoiceRequest request;
    request.owner = owner != nullptr ? owner->Widget() : nullptr;
    request.title = title;
    request.initialFolder = initialFolder.empty() ? rootFolder : initialFolder;
    request.rootFolder = rootFolder;
    auto chosen = ModalDriver::Current().ChooseFolder(request);
    if (!chosen || rootFolder.empty()) return chosen;
    // Compared as resolved paths, so that "..", links and a trailing slash lead nowhere else.
    const QString root = QFileInfo(ToQString(rootFolder)).canonicalFilePath();
    const QString folder = QFileInfo(ToQString(*chosen)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so containment cannot be decided
    // and the choice is refused.
    if (root.isEmpty() || folder.isEmpty()) return std::nullopt;
    // The slash stops a sibling from matching by prefix: root "/data/a" rejects "/data/ab". A root
    // of "/" already ends with one.
    if (folder != root && !folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + '/')) {
        return std::nullopt;
    }
    return chosen;
}

}  // namespace ui
