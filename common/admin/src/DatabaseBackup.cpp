#include "common_admin/DatabaseBackup.h"

#include "ado/connection_files.h"
#include "com/bstr.h"
#include "text/paths.h"
#include "ui/file_dialog.h"
#include "ui/wnd.h"

namespace admin {

namespace {

constexpr const char* kBadBackup = "备份文件无法打开，数据未恢复！";
constexpr const char* kErrorCaption = "错误";

std::string BackUpFolder(const std::string& programFolder) {
    return programFolder + "/" + text::PathFromWindows("BackUp");
}

}  // namespace

bool BackUpDatabase(CWnd* owner, _Connection* connection, const std::string& programFolder,
                    const DatabaseBackupTexts& texts) {
    CFileDialog dialog(FALSE, "mdb", texts.proposedName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING,
                       texts.filter, owner);
    dialog.m_strInitialDir = BackUpFolder(programFolder);
    if (dialog.DoModal() != IDOK) return false;
    com::ComPtr<ado::IConnectionFiles> files;
    HRESULT hr = E_NOINTERFACE;
    if (connection != nullptr && SUCCEEDED(com::ComPtr<IUnknown>(connection).As(files)))
        hr = files->CopyTo(com::Bstr(dialog.GetPathName()));
    if (FAILED(hr)) {
        owner->MessageBox(texts.backupFailed, kErrorCaption, MB_ICONSTOP);
        return false;
    }
    owner->MessageBox(texts.backedUp);
    return true;
}

RestoreOutcome RestoreDatabase(CWnd* owner, _Connection* connection,
                               const std::string& programFolder, const DatabaseBackupTexts& texts) {
    if (owner->MessageBox("恢复数据将导致当前数据丢失，是否继续？", "警告",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return RestoreOutcome::Cancelled;
    CFileDialog dialog(TRUE, "mdb", {},
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       texts.filter, owner);
    dialog.m_strInitialDir = BackUpFolder(programFolder);
    // (2) Until a file is chosen the program keeps its database.
    if (dialog.DoModal() != IDOK) return RestoreOutcome::Cancelled;

    ado::ConnectionReplacement replacement(connection);
    if (!replacement.Closed()) {
        owner->MessageBox(texts.restoreRefused, kErrorCaption, MB_ICONSTOP);
        return RestoreOutcome::Refused;
    }
    const HRESULT replaced = replacement.Replace(dialog.GetPathName(), texts.tables);
    if (FAILED(replacement.Reopened())) return RestoreOutcome::Closed;
    if (SUCCEEDED(replaced)) return RestoreOutcome::Restored;
    // (3) Held by another program, as the copy fails on Windows; anything else is the file's.
    const bool inUse = replaced == STG_E_SHAREVIOLATION || replaced == STG_E_LOCKVIOLATION;
    owner->MessageBox(inUse ? texts.restoreRefused : kBadBackup, kErrorCaption, MB_ICONSTOP);
    return RestoreOutcome::Refused;
}

}  // namespace admin
