/*
 * Takes the place of the installed modal driver for its lifetime and plays modal requests from
 * queues that the test fills beforehand. A request takes the front of its queue and is recorded;
 * an empty queue records a failure and still yields a result, so the caller goes on. Dialogs run
 * their modal loop with the script as its callback, while the other requests return without
 * waiting. Single-file and folder choosers share one queue, so their answers must be queued in the
 * order the choosers come up.
 */
#include "ui_testing/scripted_modal_driver.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/frame_wnd.h"
#include "ui/qt_text.h"

namespace ui_testing {
namespace {

// Names the dialog an unscripted run found, for the failure message.
std::string DialogClassName(const CDialog& dialog) {
    // The typeid of a reference to a polymorphic class names the derived dialog. The demangled
    // text is allocated with malloc, hence std::free; if demangling fails, the raw name is used.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(dialog).name();
}

}  // namespace

// Install hands back the driver it replaces. Nested drivers must therefore go in the reverse order
// of their creation, or a wrong one is put back.
ScriptedModalDriver::ScriptedModalDriver() : previous_(ui::ModalDriver::Install(this)) {}

ScriptedModalDriver::~ScriptedModalDriver() {
    FailForUnused("at the end of the test");
    ui::ModalDriver::Install(previous_);
}

void ScriptedModalDriver::FailForUnused(const char* when) {
    const auto report = [when](std::size_t count, const char* what) {
        // ADD_FAILURE does not return, so one pass reports the leftovers of all the queues.
        if (count > 0) ADD_FAILURE() << count << " " << what << " never used " << when;
    };
    report(scripts_.size(), "dialog script(s)");
    report(answers_.size(), "message-box answer(s)");
    report(choices_.size(), "chooser answer(s)");
    report(fileLists_.size(), "answer(s) for a chooser of several files");
    report(menuAnswers_.size(), "popup-menu answer(s)");
}

void ScriptedModalDriver::AnswerMessageBox(int answer) { answers_.push_back(answer); }

void ScriptedModalDriver::OnNextDialog(Script script) { scripts_.push_back(std::move(script)); }

void ScriptedModalDriver::AnswerChooser(std::optional<std::string> path) {
    choices_.push_back(std::move(path));
}

void ScriptedModalDriver::AnswerChooserFiles(std::optional<std::vector<std::string>> paths) {
    // The flag keeps a cancel apart from a choice of no files: nullopt is stored as false with an
    // empty list, an empty vector as true with an empty list.
    fileLists_.push_back({paths.has_value(), paths.value_or(std::vector<std::string>{})});
}

void ScriptedModalDriver::AnswerPopupMenu(UINT id) { menuAnswers_.push_back(id); }

void ScriptedModalDriver::Clear() {
    // Must come before the clearing, since it reads the sizes of the queues.
    FailForUnused("before Clear");
    answers_.clear();
    scripts_.clear();
    choices_.clear();
    fileLists_.clear();
    menuAnswers_.clear();
    menus_.clear();
    folderChoices_.clear();
    boxes_.clear();
    dialogs_.clear();
    fileChoices_.clear();
}

int ScriptedModalDriver::RunDialog(CDialog& dialog) {
    if (scripts_.empty()) {
        return dialog.RunModalLoop([this, &dialog] {
            dialogs_.push_back(dialog.GetWindowText());
            ADD_FAILURE() << "dialog \"" << dialog.GetWindowText() << "\" ("
                          << DialogClassName(dialog) << ") opened without a script";
            dialog.EndDialog(IDCANCEL);
        });
    }
    // Taken off the queue before the loop starts, because a script may open another dialog and so
    // re-enter this method. With A and B queued, a dialog opened by A then finds B at the front.
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    // The caption is recorded once the dialog has initialised, as it is then shown.
    return dialog.RunModalLoop([this, &dialog, script = std::move(script)] {
        dialogs_.push_back(dialog.GetWindowText());
        DialogScript actions(dialog);
        // An exception from the script, such as the one Control throws, becomes a failure here,
        // and the dialog is still ended below instead of being left by way of its modal loop.
        try {
            script(actions);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "dialog script stopped: " << error.what();
        }
        // A script that pressed OK has already closed the dialog, and its result must stand.
        if (dialog.IsOpen()) dialog.EndDialog(IDCANCEL);
    });
}

int ScriptedModalDriver::ShowMessageBox(const ui::MessageBoxRequest& request) {
    int answer;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << request.caption << "\": " << request.text;
        answer = ui::MessageBoxButtons(request.style).front().first;
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The record holds the answer really given, including the fallback for an unexpected box.
    boxes_.push_back(
        {request.caption, request.text, ui::IconOfStyle(request.style), request.style, answer});
    return answer;
}

// An empty result means either a queued cancel or an empty queue; the latter alone records a
// failure.
std::optional<std::string> ScriptedModalDriver::NextChoice(const std::string& what) {
    if (choices_.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return std::nullopt;
    }
    auto choice = std::move(choices_.front());
    choices_.pop_front();
    return choice;
}

std::optional<std::string> ScriptedModalDriver::ChooseFile(const ui::FileChoiceRequest& request) {
    // Recorded before the answer is looked up, so an unexpected chooser is listed too.
    fileChoices_.push_back(request);
    return NextChoice("file chooser \"" + request.title + "\"");
}

std::optional<std::string> ScriptedModalDriver::ChooseFolder(
    const ui::FolderChoiceRequest& request) {
    folderChoices_.push_back(request);
    return NextChoice("folder chooser \"" + request.title + "\"");
}

std::optional<std::vector<std::string>> ScriptedModalDriver::ChooseFiles(
    const ui::FileChoiceRequest& request) {
    fileChoices_.push_back(request);
    if (fileLists_.empty()) {
        ADD_FAILURE() << "unexpected chooser of several files \"" << request.title << "\"";
        return std::nullopt;
    }
    FileListAnswer answer = std::move(fileLists_.front());
    fileLists_.pop_front();
    if (!answer.chosen) return std::nullopt;
    return answer.paths;
}

namespace {

// Fills two parallel lists, items[i] describing actions[i], depth first: a submenu's entry is
// followed by its own items. Hidden actions are left out of both, which keeps the indices matched.
void ListMenu(const QMenu* menu, int depth, std::vector<ShownMenuItem>& items,
              std::vector<QAction*>& actions) {
    for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        // Cuts at the first tab: "Copy\tCtrl+C" is listed as "Copy".
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        // Separators and submenus get 0, which cannot be picked, since 0 as an answer means
        // dismissed.
        items.push_back({action->isSeparator() || action->menu() ? 0 : ui::ActionCommand(action),
                         ui::ToUtf8(text), action->isEnabled(), action->isChecked(), depth});
        actions.push_back(action);
        if (action->menu() != nullptr) ListMenu(action->menu(), depth + 1, items, actions);
    }
}

}  // namespace

QAction* ScriptedModalDriver::TrackPopupMenu(const ui::PopupMenuRequest& request) {
    ShownPopupMenu shown{request.position, {}, 0};
    std::vector<QAction*> actions;
    ListMenu(request.menu, 0, shown.items, actions);
    UINT answer = 0;
    if (menuAnswers_.empty()) {
        ADD_FAILURE() << "unexpected popup menu";
    } else {
        answer = menuAnswers_.front();
        menuAnswers_.pop_front();
    }
    QAction* picked = nullptr;
    if (answer != 0) {
        // The search runs to the end, so of two items with the same command the later one is
        // picked.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (shown.items[i].id == answer) picked = actions[i];
        }
        if (picked == nullptr || !picked->isEnabled()) {
            ADD_FAILURE() << "the popup menu has no enabled item " << answer;
            picked = nullptr;
            answer = 0;
        }
    }
    shown.answer = answer;
    // Recorded before the trigger, whose handlers run inside the call and may open another popup
    // menu; the list thus keeps the order in which the menus came up.
    menus_.push_back(shown);
    if (picked != nullptr) picked->trigger();
    return picked;
}

}  // namespace ui_testing
