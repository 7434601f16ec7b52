#include "common_cards/CardHolderLines.h"

#include "common_cards/CardTables.h"
#include "text/ole_date.h"

namespace cards {

namespace {

std::string Day(DATE date) { return text::FormatDate(date, "%Y年%m月%d日"); }

}  // namespace

std::vector<std::string> HolderCardLines(const GCardHolderRecord& card) {
    return {"卡编号： " + card.CardNumber, "卡类型： " + GCardTypeName(card.CardType)};
}

std::vector<std::string> HolderPubLines(const GCardHolderRecord& card) {
    return {"开户日期： " + Day(card.OpenDate), "发卡网吧编码： " + card.PubCode,
            "发卡网吧名称： " + card.PubName};
}

std::vector<std::string> HolderPersonLines(const GCardHolderRecord& card) {
    return {"",
            "姓名： " + card.Name,
            "证件类型： " + CertificateTypeName(card.CertificateType),
            "证件编号： " + card.CertificateID,
            "工作单位： " + card.Company,
            "国籍： " + card.Country,
            "详细： " + card.Detail,
            "出身日期： " + Day(card.Birthday),
            "性别： " + SexName(card.Sex)};
}

std::vector<std::string> HolderGuardianLines(const GCardHolderRecord& card) {
    if (card.CardType != 3) return {};
    return {"",
            "监护人姓名： " + card.GuardianName,
            "监护人性别： " + SexName(card.GuardianSex),
            "监护人出身日期： " + Day(card.GuardianBirthday),
            "监护人证件类型： " + CertificateTypeName(card.GuardianCertificateType),
            "监护人证件编号： " + card.GuardianCertificateID,
            "与未成年人关系： " + card.GuardianRelation,
            "监护人联系电话： " + card.GuardianPhone};
}

}  // namespace cards
