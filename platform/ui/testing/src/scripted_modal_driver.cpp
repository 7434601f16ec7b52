#include "ui_testing/scripted_modal_driver.h"

#include <gtest/gtest.h>

#include "ui/dialog.h"

namespace ui_testing {

ScriptedModalDriver::ScriptedModalDriver() : previous_(ui::ModalDriver::Install(this)) {}

ScriptedModalDriver::~ScriptedModalDriver() { ui::ModalDriver::Install(previous_); }

void ScriptedModalDriver::AnswerMessageBox(int answer) { answers_.push_back(answer); }

void ScriptedModalDriver::OnNextDialog(Script script) { scripts_.push_back(std::move(script)); }

void ScriptedModalDriver::AnswerChooser(std::optional<std::string> path) {
    choices_.push_back(std::move(path));
}

void ScriptedModalDriver::Clear() {
    answers_.clear();
    scripts_.clear();
    choices_.clear();
    boxes_.clear();
    dialogs_.clear();
    fileChoices_.clear();
}

int ScriptedModalDriver::RunDialog(CDialog& dialog) {
    if (scripts_.empty()) {
        return dialog.RunModalLoop([this, &dialog] {
            dialogs_.push_back(dialog.GetWindowText());
            ADD_FAILURE() << "dialog \"" << dialog.GetWindowText() << "\" opened without a script";
            dialog.EndDialog(IDCANCEL);
        });
    }
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    // The caption is recorded once the dialog has initialised, as it is then shown.
    return dialog.RunModalLoop([this, &dialog, script = std::move(script)] {
        dialogs_.push_back(dialog.GetWindowText());
        DialogScript actions(dialog);
        try {
            script(actions);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "dialog script stopped: " << error.what();
        }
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
    boxes_.push_back(
        {request.caption, request.text, ui::IconOfStyle(request.style), request.style, answer});
    return answer;
}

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
    fileChoices_.push_back(request);
    return NextChoice("file chooser \"" + request.title + "\"");
}

std::optional<std::string> ScriptedModalDriver::ChooseFolder(
    const ui::FolderChoiceRequest& request) {
    return NextChoice("folder chooser \"" + request.title + "\"");
}

}  // namespace ui_testing
