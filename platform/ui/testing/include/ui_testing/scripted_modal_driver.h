// A modal driver for tests: dialogs run their real modal loop while a script drives their
// controls by id; message boxes and choosers are answered from queues and recorded.
//
// A message box or chooser that no answer was queued for is a test failure; it is answered
// with its first button or a cancel so that the program can go on. So is the other way round:
// a dialog script, message-box answer, chooser answer or popup-menu answer still queued when
// the driver goes (or at Clear) fails the test, since a check inside a script that never ran
// could never fail.
#pragma once

#include <QPoint>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/modal_driver.h"
#include "ui_testing/dialog_script.h"

namespace ui_testing {

struct ShownMenuItem {
    UINT id;           // 0 for a separator or a submenu
    std::string text;  // without the shortcut text after a tab
    bool enabled;
    bool checked;
    int depth;  // 0 for the menu's own items, 1 for those of its submenus, ...
};

struct ShownPopupMenu {
    QPoint position;
    std::vector<ShownMenuItem> items;
    UINT answer;  // 0: dismissed
};

struct ShownMessageBox {
    std::string caption;
    std::string text;
    ui::MessageIcon icon;
    UINT style;
    int answer;
};

class ScriptedModalDriver : public ui::ModalDriver {
public:
    using Script = std::function<void(DialogScript&)>;

    // Installs itself; the destructor puts the previous driver back, after failing the test for
    // what is still queued.
    ScriptedModalDriver();
    ~ScriptedModalDriver() override;

    // The next message box is answered with answer (IDOK, IDYES, ...).
    void AnswerMessageBox(int answer);
    // The next dialog runs this script inside its modal loop. A dialog the script leaves open
    // is cancelled afterwards, as the operator's Escape would.
    void OnNextDialog(Script script);
    // The next file or folder chooser gives this path, or none (cancelled).
    void AnswerChooser(std::optional<std::string> path);
    // The next chooser of several files gives these paths, or none (cancelled).
    void AnswerChooserFiles(std::optional<std::vector<std::string>> paths);
    // The next popup menu picks the item of this command (0: dismissed). An item that is
    // missing or disabled fails the test and picks nothing.
    void AnswerPopupMenu(UINT id);

    const std::vector<ShownMessageBox>& MessageBoxes() const { return boxes_; }
    // Captions of the dialogs shown, in the order they came up.
    const std::vector<std::string>& Dialogs() const { return dialogs_; }
    const std::vector<ui::FileChoiceRequest>& FileChoices() const { return fileChoices_; }
    const std::vector<ShownPopupMenu>& PopupMenus() const { return menus_; }
    const std::vector<ui::FolderChoiceRequest>& FolderChoices() const { return folderChoices_; }
    // Forgets what was shown; what is still queued fails the test and is dropped.
    void Clear();

    int RunDialog(CDialog& dialog) override;
    int ShowMessageBox(const ui::MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const ui::FileChoiceRequest& request) override;
    std::optional<std::string> ChooseFolder(const ui::FolderChoiceRequest& request) override;
    std::optional<std::vector<std::string>> ChooseFiles(
        const ui::FileChoiceRequest& request) override;
    QAction* TrackPopupMenu(const ui::PopupMenuRequest& request) override;

private:
    std::optional<std::string> NextChoice(const std::string& what);
    void FailForUnused(const char* when);

    ui::ModalDriver* previous_;
    std::deque<int> answers_;
    std::deque<Script> scripts_;
    std::deque<std::optional<std::string>> choices_;
    struct FileListAnswer {
        bool chosen;
        std::vector<std::string> paths;
    };
    std::deque<FileListAnswer> fileLists_;
    std::deque<UINT> menuAnswers_;
    std::vector<ShownPopupMenu> menus_;
    std::vector<ui::FolderChoiceRequest> folderChoices_;
    std::vector<ShownMessageBox> boxes_;
    std::vector<std::string> dialogs_;
    std::vector<ui::FileChoiceRequest> fileChoices_;
};

}  // namespace ui_testing
