#include "CardHolderView.h"

#include <filesystem>

#include "Workers.h"
#include "shell/shell_runner.h"
#include "ui/list_ctrl.h"
#include "ui/wnd.h"

std::string MemberPhotoPath(const std::string& programFolder, const std::string& number) {
    // A number from a card names a file of the Photos folder and nothing outside it.
    if (number.empty() || number.find_first_of("/\\") != std::string::npos) return {};
    return programFolder + "/Photos/" + number + ".jpg";
}

void ShowMemberPhoto(CWnd& owner, const std::string& programFolder, const std::string& number) {
    const std::string path = MemberPhotoPath(programFolder, number);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        owner.MessageBox("对不起，该会员没有照片！", "提醒", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    shell::ShellExecuteRequest({"open", "Photo.exe", number, programFolder});
}

CardPhoto::CardPhoto(CListCtrl* list, const std::string& programFolder, std::string number)
    : list_(list),
      folder_(programFolder),
      number_(std::move(number)),
      path_(MemberPhotoPath(folder_, number_)) {}

bool CardPhoto::Show() {
    if (Poll()) return true;
    list_->SetBkImage(folder_ + "/Photos/default.jpg");
    if (path_.empty()) return true;  // nothing to wait for
    StartDownloadMemberPhoto(number_, folder_);
    return false;
}

bool CardPhoto::Poll() {
    std::error_code error;
    if (path_.empty() || !std::filesystem::exists(path_, error)) return false;
    list_->SetBkImage(path_);
    return true;
}
