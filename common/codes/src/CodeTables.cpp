#include "common_codes/CodeTables.h"

#include "common_cards/CardTables.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/MachineTypeItem.h"

namespace codes {

std::string GetPaymentModeName(std::int32_t code) {
    switch (code) {
        case 1:
            return "现金现结";
        case 2:
            return "会员储值卡现结";
        case 3:
            return "结帐时结算";
        default:
            return {};
    }
}

std::string GetIncomeTypeName(std::int16_t code) {
    switch (code) {
        case 1:
            return "普通用户消费收入";
        case 2:
            return "会员现金消费收入";
        case 4:
            return "会员储值卡预收金收入";
        case 5:
            return "包时间卡销售收入";
        case 6:
            return "小商品销售(现结)";
        case 7:
            return "其它收入";
        case 8:
            return "会员提取现金";
        default:
            return {};
    }
}

std::string GetUseModeName(std::int16_t code) {
    switch (code) {
        case 1:
            return "局域网";
        case 2:
            return "互联网";
        default:
            return {};
    }
}

std::string GetCertificateTypeName(const std::string& code) {
    return cards::CertificateTypeName(code);
}

std::string GetMemberEventName(std::int32_t code) {
    static const char* const kEvents[] = {
        "开户",
        "增加储值金",
        "储值卡结帐(负数代表找零)",
        "现金消费",
        "储值卡支付预收款",
        "修改会员资料",
        "注销会员",
        "购买小商品",
        "延长有效期",
        "会员提取现金",
        "挂失",
    };
    if (code < 1 || code > 11) return "";
    return kEvents[code - 1];
}

std::string CodeTables::GetMachineTypeName(std::int16_t code) const {
    return settings::MachineTypeName(CorvalaConfig(cfgPath_), code);
}

}  // namespace codes
