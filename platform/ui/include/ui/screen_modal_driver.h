// The driver that shows modal windows on the screen, for the operator to answer.
#pragma once

#include "ui/modal_driver.h"

namespace ui {

class ScreenModalDriver : public ModalDriver {
public:
    int RunDialog(CDialog& dialog) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileChoiceRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderChoiceRequest& request) override;
    std::optional<std::vector<std::string>> ChooseFiles(const FileChoiceRequest& request) override;
};

}  // namespace ui
