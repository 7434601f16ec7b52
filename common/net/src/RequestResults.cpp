/*
 * Maps a 16-bit request result code to a fixed Chinese sentence through a single switch. It keeps
 * no state and returns pointers to string literals, which stay valid for the whole run and must
 * not be freed.
 */
#include "common_net/RequestResults.h"

namespace cashier {

const char* ResultText(std::int16_t result) {
    switch (result) {
        case kUserError:
            return "用户错误！";
        case kOtherError:
            return "其他错误！";
        case kMemberExists:
            return "该会员已经存在！";
        case kNoSuchMember:
            return "该会员不存在！";
        case kWrongPassword:
            return "原口令错误！";
        case kMustCheckOut:
            return "提现必须先结帐！";
        case kMustUseGCard:
            return "必须使用一卡通卡！";
        case kGCardExpired:
            return "一卡通卡过期！";
        case kCardKindNotNow:
            return "该卡类型当前时段不允许登录！";
        case kLimitTmExpired:
            return "包时间卡有效期已过！";
        case kWrongUserType:
            return "用户类型错误！";
        case kNoGCard:
            return "不支持一卡通！";
        case kNotAllowed:
            return "不允许该操作！";
        case kOutsideBusinessTm:
            return "超过营业时间，不允许开户！";
        // Codes without a sentence, 0 among them, give an empty string rather than null, so a
        // caller can print or compare it unchecked.
        default:
            return "";
    }
}

}  // namespace cashier
