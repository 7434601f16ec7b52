// The result codes of the requests on TCP 18020, named once for the server that answers them
// and the programs that read them.
//
// The log-on and use-mode results carry the names of the control library's own results
// (LogonResult, ChangeUseModeResult, UseModeCode), which the server passes on unchanged; the
// server checks at compile time that the numbers agree.
#pragma once

#include <cstdint>

// 22: the account's use mode after a log-on, or why there is none.
namespace logon {
inline constexpr std::int16_t LogonLocalNetwork = 1;
inline constexpr std::int16_t LogonInternet = 2;
inline constexpr std::int16_t LogonWrongPassword = 3;
inline constexpr std::int16_t LogonMustRegister = 4;  // logged on; the registration is due
inline constexpr std::int16_t LogonNoSuchUser = 5;
inline constexpr std::int16_t LogonSelfRefused = 6;  // no self log-on for this account here
inline constexpr std::int16_t LogonNoStoredValue = 7;
inline constexpr std::int16_t LogonMembershipExpired = 8;

// The results after which the account is in use at the PC.
constexpr bool LoggedOn(std::int16_t result) {
    return result == LogonLocalNetwork || result == LogonInternet || result == LogonMustRegister;
}
}  // namespace logon

// 23: the mode asked for and the answer.
namespace usemode {
inline constexpr std::int16_t UseModeLocalNetwork = 1;
inline constexpr std::int16_t UseModeInternet = 2;

inline constexpr std::int16_t UseModeChangeRefused = 1;
inline constexpr std::int16_t UseModeChangedTooOften = 2;
inline constexpr std::int16_t UseModeSame = 3;
inline constexpr std::int16_t UseModeChanged = 4;
inline constexpr std::int16_t UseModeChangedMustRegister = 5;  // the registration is now due
}  // namespace usemode

// 35, the member's own check-out at the PC.
namespace selfcheckout {
inline constexpr std::int16_t kCheckedOut = 1;
inline constexpr std::int16_t kRefused = 2;
inline constexpr std::int16_t kNotAMember = 3;
inline constexpr std::int16_t kNoCustomer = 4;
}  // namespace selfcheckout

// 36, the member's password change at the PC.
namespace memberpswd {
inline constexpr std::int16_t kOldPasswordWrong = 1;
inline constexpr std::int16_t kChanged = 2;
inline constexpr std::int16_t kRefused = 3;
inline constexpr std::int16_t kNotAMember = 4;
}  // namespace memberpswd

// 37's status, the consumption shown at the PC.
namespace consumeinfo {
inline constexpr std::int16_t kFilled = 1;
inline constexpr std::int16_t kNotAMember = 3;
inline constexpr std::int16_t kNoCustomer = 4;
}  // namespace consumeinfo

// The results of the remote cashier's requests, with the texts it shows for them.
namespace cashier {
inline constexpr std::int16_t kDone = 0;
inline constexpr std::int16_t kUserError = 1;        // "用户错误！"
inline constexpr std::int16_t kOtherError = 3;       // "其他错误！"
inline constexpr std::int16_t kMemberExists = 4;     // "该会员已经存在！"
inline constexpr std::int16_t kNoSuchMember = 5;     // "该会员不存在！"
inline constexpr std::int16_t kWrongPassword = 6;    // "原口令错误！"
inline constexpr std::int16_t kMustCheckOut = 7;     // "提现必须先结帐！"
inline constexpr std::int16_t kMustUseGCard = 8;     // "必须使用一卡通卡！"
inline constexpr std::int16_t kGCardExpired = 9;     // "一卡通卡过期！"
inline constexpr std::int16_t kCardKindNotNow = 10;  // "该卡类型当前时段不允许登录！"
inline constexpr std::int16_t kLimitTmExpired = 11;  // "包时间卡有效期已过！"
inline constexpr std::int16_t kWrongUserType = 12;   // "用户类型错误！"
inline constexpr std::int16_t kNoGCard = 13;         // "不支持一卡通！"
inline constexpr std::int16_t kNotAllowed = 14;      // "不允许该操作！"
inline constexpr std::int16_t kOutsideBusinessTm = 15;  // "超过营业时间，不允许开户！"

// The text the remote cashier shows for a result; empty for 0 and for codes it has none for.
const char* ResultText(std::int16_t result);
}  // namespace cashier
