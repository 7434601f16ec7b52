#include "ui/unattended_driver.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/modal_driver.h"
#include "ui/screen_modal_driver.h"

namespace ui {
namespace {

// Message boxes, dialogs and choosers answer themselves; popup menus stay as on the screen.
class UnattendedDriver final : public ScreenModalDriver {
public:
    explicit UnattendedDriver(std::string log) : log_(std::move(log)) {}

    int RunDialog(CDialog&) override { return IDCANCEL; }
    int ShowMessageBox(const MessageBoxRequest& request) override {
        std::ofstream(log_, std::ios::app) << request.caption << '\t' << request.text << '\n';
        const auto buttons = MessageBoxButtons(request.style);
        return buttons.empty() ? IDOK : buttons.front().first;
    }
    std::optional<std::string> ChooseFile(const FileChoiceRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const FolderChoiceRequest&) override { return {}; }
    std::optional<std::vector<std::string>> ChooseFiles(const FileChoiceRequest&) override {
        return {};
    }

private:
    std::string log_;
};

}  // namespace

bool InstallUnattendedDriverFromEnvironment() {
    const char* log = std::getenv("NESTIVA_MESSAGE_LOG");
    if (!log || !*log) return false;
    static UnattendedDriver driver(log);
    ModalDriver::Install(&driver);
    return true;
}

}  // namespace ui
