// The one place where modal dialogs, message boxes and file choosers run.
//
// The program's code never opens a modal window itself: DoModal, MessageBox, AfxMessageBox and
// the choosers ask the current driver. The screen driver shows them to the operator; a test
// installs a driver that answers by script and records what was shown.
#pragma once

#include <QPoint>

#include <optional>
#include <string>
#include <vector>

#include "ui/win_types.h"

class CDialog;
class QAction;
class QMenu;
class QWidget;

namespace ui {

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// The icon that a message-box style asks for.
MessageIcon IconOfStyle(UINT style);

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    UINT style = MB_OK;
};

struct FileChoiceRequest {
    QWidget* owner = nullptr;
    bool open = true;  // false: a file to save
    std::string title;
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension;  // without the dot, appended when the name has none
    // The choices as "name|pattern" pairs: "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||".
    std::string filter;
    bool mustExist = false;
    bool promptOverwrite = false;
    bool multiple = false;    // several files to open at once
    bool followLinks = true;  // false: a link is chosen as itself, not as its target
};

struct PopupMenuRequest {
    QWidget* owner = nullptr;
    QMenu* menu = nullptr;
    QPoint position;  // global: the menu's top-left corner
};

struct FolderChoiceRequest {
    QWidget* owner = nullptr;
    std::string title;
    std::string initialFolder;
    // When set, only this folder and the folders under it can be chosen.
    std::string rootFolder;
};

class ModalDriver {
public:
    virtual ~ModalDriver() = default;

    // Runs the dialog modally until it ends; the dialog's result.
    virtual int RunDialog(CDialog& dialog) = 0;
    // IDOK, IDCANCEL, IDYES or IDNO as the box's buttons allow.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The chosen path, or none when the operator cancelled.
    virtual std::optional<std::string> ChooseFile(const FileChoiceRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const FolderChoiceRequest& request) = 0;
    // The paths chosen at once (request.multiple), or none when the operator cancelled. By
    // default the one path ChooseFile gives.
    virtual std::optional<std::vector<std::string>> ChooseFiles(const FileChoiceRequest& request);
    // Shows the popup menu; the item picked has been triggered. Null when none was picked. By
    // default the menu runs on the screen.
    virtual QAction* TrackPopupMenu(const PopupMenuRequest& request);

    // The driver in charge; the screen driver unless a test installed another.
    static ModalDriver& Current();
    // Installs a driver (null: the screen driver again); returns the one it replaces.
    static ModalDriver* Install(ModalDriver* driver);
};

// The captions the programs' message boxes name most.
inline constexpr const char* kCaptionError = "错误";
inline constexpr const char* kCaptionWarning = "警告";
inline constexpr const char* kCaptionNotice = "提示";
inline constexpr const char* kCaptionQuestion = "询问";

// The programs' own title: the caption of message boxes that name none.
void SetProgramTitle(const std::string& title);
std::string ProgramTitle();

// The standard buttons' texts.
std::vector<std::pair<int, std::string>> MessageBoxButtons(UINT style);

}  // namespace ui

// A message box owned by the program, captioned with its title.
int AfxMessageBox(const std::string& text, UINT style = MB_OK);
