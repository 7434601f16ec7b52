#include "CardHolderView.h"

#include <filesystem>

#include "CServerContext.h"
#include "Workers.h"
#include "shell/shell_runner.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/wnd.h"

namespace {

std::string Day(DATE date) { return text::FormatDate(date, "%Y年%m月%d日"); }

}  // namespace

std::vector<std::string> HolderCardLines(const CServerContext& context,
                                         const GCardHolderRecord& card) {
    return {"卡编号： " + card.CardNumber, "卡类型： " + context.GetGCardTypeName(card.CardType)};
}

std::vector<std::string> HolderPubLines(const GCardHolderRecord& card) {
    return {"开户日期： " + Day(card.OpenDate), "发卡网吧编码： " + card.PubCode,
            "发卡网吧名称： " + card.PubName};
}

std::vector<std::string> HolderPersonLines(const CServerContext& context,
                                           const GCardHolderRecord& card) {
    return {"",
            "姓名： " + card.Name,
            "证件类型： " + context.GetCertificateTypeName(card.CertificateType),
            "证件编号： " + card.CertificateID,
            "工作单位： " + card.Company,
            "国籍： " + card.Country,
            "详细： " + card.Detail,
            "出身日期： " + Day(card.Birthday),
            "性别： " + context.GetSexName(card.Sex)};
}

std::vector<std::string> HolderGuardianLines(const CServerContext& context,
                                             const GCardHolderRecord& card) {
    if (card.CardType != 3) return {};
    return {"",
            "监护人姓名： " + card.GuardianName,
            "监护人性别： " + context.GetSexName(card.GuardianSex),
            "监护人出身日期： " + Day(card.GuardianBirthday),
            "监护人证件类型： " + context.GetCertificateTypeName(card.GuardianCertificateType),
            "监护人证件编号： " + card.GuardianCertificateID,
            "与未成年人关系： " + card.GuardianRelation,
            "监护人联系电话： " + card.GuardianPhone};
}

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
