/*
 * Answers modal requests on the screen with Qt's own dialogs, blocking until the user has chosen.
 * Each request is translated into a Qt dialog's settings and the answer back into a Windows result
 * code or UTF-8 paths. A cancelled file or folder choice comes back as nullopt, and ChooseFile is
 * the single-file case of ChooseFiles.
 */
#include "ui/screen_modal_driver.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <map>

#include "ui/dialog.h"
#include "ui/qt_text.h"

namespace ui {

namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// "name|pattern|name|pattern||" as Qt's "name (pattern);;name (pattern)"; several patterns of
// one choice are separated by ";".
QString QtFilter(const std::string& filter) {
    // "Text|*.txt;*.log|All|*.*||" becomes "Text (*.txt *.log);;All (*.*)". The closing bars leave
    // empty parts, and the first empty name ends the list.
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList choices;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        choices << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return choices.join(QStringLiteral(";;"));
}

}  // namespace

int ScreenModalDriver::RunDialog(CDialog& dialog) { return dialog.RunModalLoop(); }

int ScreenModalDriver::ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(QtIcon(IconOfStyle(request.style)), ToQString(request.caption),
                    ToQString(request.text), QMessageBox::NoButton, request.owner);
    const auto buttons = MessageBoxButtons(request.style);
    std::map<QAbstractButton*, int> results;
    // The default button's number sits in bits 8 and up: MB_DEFBUTTON2 is 0x100, which gives index
    // 1, the No of a Yes/No box.
    const std::size_t defaultIndex = (request.style & MB_DEFMASK) >> 8;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& [result, text] = buttons[i];
        const auto role = result == IDYES || result == IDOK || result == IDRETRY
                              ? QMessageBox::AcceptRole
                              : QMessageBox::RejectRole;
        QPushButton* button = box.addButton(ToQString(text), role);
        // Custom buttons have no standard code of their own, so the clicked pointer is mapped back
        // to its result.
        results[button] = result;
        if (i == defaultIndex) box.setDefaultButton(button);
        // Yes/No/Cancel has two buttons in the reject role, so Qt has to be told that Escape means
        // Cancel. A lone OK button answers Escape as well.
        if (result == IDCANCEL || buttons.size() == 1) box.setEscapeButton(button);
    }
    box.exec();
    const auto found = results.find(box.clickedButton());
    if (found != results.end()) return found->second;
    // Reached when the box closed without one of these buttons; a box with only OK still reports
    // IDOK.
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}

// The returned list holds at least one path, which ChooseFile relies on.
std::optional<std::vector<std::string>> ScreenModalDriver::ChooseFiles(
    const FileChoiceRequest& request) {
    QFileDialog chooser(request.owner, ToQString(request.title));
    chooser.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Several files can be chosen only for opening, and then they must exist, whatever mustExist
    // says.
    if (request.open && request.multiple) {
        chooser.setFileMode(QFileDialog::ExistingFiles);
    } else {
        // AnyFile also accepts a name that does not exist yet, as saving needs.
        chooser.setFileMode(request.open && request.mustExist ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    }
    if (!request.followLinks) chooser.setOption(QFileDialog::DontResolveSymlinks);
    if (!request.initialFolder.empty()) chooser.setDirectory(ToQString(request.initialFolder));
    if (!request.fileName.empty()) chooser.selectFile(ToQString(request.fileName));
    if (!request.defaultExtension.empty()) {
        chooser.setDefaultSuffix(ToQString(request.defaultExtension));
    }
    if (!request.filter.empty()) chooser.setNameFilter(QtFilter(request.filter));
    if (!request.promptOverwrite) chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const QString& path : chooser.selectedFiles()) paths.push_back(ToUtf8(path));
    return paths;
}

std::optional<std::string> ScreenModalDriver::ChooseFile(const FileChoiceRequest& request) {
    FileChoiceRequest single = request;
    // Cleared on a copy, so the user cannot pick several files of which all but the first would be
    // dropped.
    single.multiple = false;
    auto paths = ChooseFiles(single);
    if (!paths) return std::nullopt;
    return paths->front();
}

std::optional<std::string> ScreenModalDriver::ChooseFolder(const FolderChoiceRequest& request) {
    const QString folder = QFileDialog::getExistingDirectory(
        request.owner, ToQString(request.title), ToQString(request.initialFolder));
    // Qt reports a cancelled folder choice as an empty string.
    if (folder.isEmpty()) return std::nullopt;
    return ToUtf8(folder);
}

}  // namespace ui
