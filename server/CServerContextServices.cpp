// The small services of the context: code tables, checks, the operator event log, the registry
// values, the occupancy counts and the outside programs.
#include "CServerContext.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "ContextServices.h"
#include "StringTable.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_cards/CardTables.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/MachineTypeItem.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "shell/shell_runner.h"
#include "text/gbk.h"
#include "text/ole_date.h"

namespace {

template <class Key>
struct Row {
    Key code;
    const char* text;
};

// The text of the code, or of the last row for a code not in the table.
template <class Key, std::size_t N>
std::string Lookup(const Row<Key> (&rows)[N], Key code) {
    for (const auto& row : rows)
        if (row.code == code) return row.text;
    return rows[N - 1].text;
}

int SecondsOfDay(DATE date) {
    text::DateParts parts{};
    if (!text::DateToParts(date, &parts)) return 0;
    return parts.hour * 3600 + parts.minute * 60 + parts.second;
}

bool InWindow(int seconds, DATE from, DATE to) {
    const int a = SecondsOfDay(from), b = SecondsOfDay(to);
    if (a < b) return seconds >= a && seconds <= b;
    return seconds >= a || seconds <= b;  // across midnight, or from equal to to
}

std::tm LocalOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

}  // namespace

std::string CServerContext::GetUseModeName(std::int16_t code) const {
    if (code == UseModeLocalNetwork) return LoadResourceString(IDS_USEMODE_LAN);
    if (code == UseModeInternet) return LoadResourceString(IDS_USEMODE_INTERNET);
    return "";
}

std::int16_t CServerContext::GetUseModeCode(const std::string& name) const {
    return name == LoadResourceString(IDS_USEMODE_LAN) ? UseModeLocalNetwork : UseModeInternet;
}

std::string CServerContext::GetTimerTypeName(std::int16_t code) const {
    static constexpr Row<std::int16_t> rows[] = {{1, "按时间定"}, {2, "按预付款定"}, {3, "不启用"},
                                                 {4, "定时已到"}, {5, "已经提醒"},   {0, ""}};
    return code == 0 ? "" : Lookup(rows, code);
}

std::string CServerContext::GetRegisterStateName(std::int16_t code) const {
    if (code == RegisterDone) return LoadResourceString(IDS_REGISTER_DONE);
    if (code == RegisterWaitingVerification) return LoadResourceString(IDS_REGISTER_VERIFY);
    if (code == RegisterWaitingFillIn) return LoadResourceString(IDS_REGISTER_FILL);
    return "";
}

std::string CServerContext::GetPaymentModeName(std::int16_t code) const {
    static constexpr Row<std::int16_t> rows[] = {
        {1, "现金现结"}, {2, "储值卡现结"}, {3, "结帐时支付"}, {0, ""}};
    return code == 0 ? "" : Lookup(rows, code);
}

std::string CServerContext::GetCardTypeName(std::int16_t code) const {
    static constexpr Row<std::int16_t> rows[] = {
        {1, "成人卡"}, {2, "学生卡"}, {3, "未成人卡"}, {5, "员工卡"}, {-1, "临时卡"}};
    return Lookup(rows, code);
}

std::string CServerContext::GetGCardTypeName(std::int16_t code) const {
    return cards::GCardTypeName(code);
}

std::string CServerContext::GetGCardErrorText(std::uint32_t code) const {
    return cards::GCardErrorText(code);
}

std::string CServerContext::GetSexName(std::int16_t code) const { return cards::SexName(code); }

const std::vector<std::string>& CServerContext::CertificateTypeNames() {
    return cards::CertificateTypeNames();
}

std::string CServerContext::GetCertificateTypeCode(const std::string& name) const {
    return cards::CertificateTypeCode(name);
}

std::string CServerContext::GetCertificateTypeName(const std::string& code) const {
    return cards::CertificateTypeName(code);
}

std::string CServerContext::GetMachineTypeName(std::int16_t code) const {
    return settings::MachineTypeName(CorvalaConfig(GetCfgPath()), code);
}

std::int16_t CServerContext::GetMachineTypeCode(const std::string& name) const {
    return settings::MachineTypeCode(CorvalaConfig(GetCfgPath()), name);
}

std::int32_t CServerContext::IsValidCertificateID(const std::string& id,
                                                  const std::string& typeCode) const {
    if (typeCode != "11") return 1;
    // Positions count the bytes of the number as the desk stores it.
    const std::string bytes = text::TryGbkFromUtf8(id).value_or(id);
    std::size_t month = 0, day = 0;
    if (bytes.size() == 15) {
        month = 8;
        day = 10;
    } else if (bytes.size() == 18) {
        month = 10;
        day = 12;
    } else {
        return 0;
    }
    const int m = std::atoi(bytes.substr(month, 2).c_str());
    const int d = std::atoi(bytes.substr(day, 2).c_str());
    return (m >= 1 && m <= 12 && d >= 1 && d <= 31) ? 1 : 0;
}

std::int16_t CServerContext::CheckFixedTm(CY payment, DATE endTime, std::string& message) const {
    const DATE now = timekeeping::NowDate();
    const auto minutes = static_cast<std::int64_t>((endTime - now) * 1440.0 + 1.0 / 172800.0);
    if (payment.int64 < FixedTmLimit.LeastPayment.int64 ||
        payment.int64 > FixedTmLimit.GreatestPayment.int64) {
        message = "收取费用超出允许范围！";
        return 1;
    }
    if (!InWindow(SecondsOfDay(now), FixedTmLimit.StartFrom, FixedTmLimit.StartTo)) {
        message = "现在不允许包时段消费！";
        return 2;
    }
    if (!InWindow(SecondsOfDay(endTime), FixedTmLimit.EndFrom, FixedTmLimit.EndTo)) {
        message = "结束时间不在允许时段内！";
        return 3;
    }
    if (minutes > FixedTmLimit.GreatestPeriod) {
        message = "时段累计时间超过允许范围！";
        return 3;
    }
    return 0;
}

void CServerContext::AddEvent(std::int16_t code) {
    static constexpr struct {
        std::int16_t code;
        unsigned name;
        std::int16_t level;
    } events[] = {{1, 61325, 2}, {2, 61326, 2}, {3, 61327, 2}, {4, 61328, 2},
                  {5, 61329, 3}, {6, 61330, 1}, {8, 61332, 1}, {9, 61333, 1}};
    const auto* event = std::find_if(std::begin(events), std::end(events),
                                     [&](const auto& e) { return e.code == code; });
    const com::Bstr pubTitle = CurDuty.GetPubTitle();
    const DATE now = timekeeping::NowDate();
    const DATE dutyDate = CurDuty.GetDutyDate();
    const LONG dutyID = CurDuty.GetDutyID();
    const com::Bstr principal = CurDuty.GetPrincipal();
    if (event == std::end(events)) return;
    auto eventObject = CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB);
    eventObject.Add(pubTitle, dutyDate, dutyID, now, principal, LoadResourceString(event->name), "",
                    event->level, ConnBusiness.get());
}

void CServerContext::LoadUserCount() {
    UserCounts.assign(144, 0);
    std::ifstream in(ProgramFolder + "/UserCount.tmp", std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in || bytes.size() != 292) {
        UserCountTime = static_cast<std::int32_t>(timekeeping::Now());
        SaveUserCount();
        return;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    UserCountTime =
        static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24);
    for (int i = 0; i < 144; ++i)
        UserCounts[i] = static_cast<std::uint16_t>(b[4 + 2 * i] | b[5 + 2 * i] << 8);
}

void CServerContext::SaveUserCount() {
    const std::int64_t now = timekeeping::Now();
    const std::tm today = LocalOf(now);
    const std::tm last = LocalOf(static_cast<std::uint32_t>(UserCountTime));
    if (today.tm_year != last.tm_year || today.tm_mon != last.tm_mon ||
        today.tm_mday != last.tm_mday) {
        UserCountTime = static_cast<std::int32_t>(now);
        UserCounts.assign(144, 0);
    }
    if (UserCounts.size() != 144) UserCounts.resize(144, 0);
    auto users = InterfaceFrom<Ibus_UsersCPtr>(NetPub.GetUsers());
    const LONG count = users.GetCount();
    UserCounts[today.tm_hour * 6 + today.tm_min / 10] = static_cast<std::uint16_t>(count);

    unsigned char bytes[292];
    const auto stamp = static_cast<std::uint32_t>(static_cast<std::int32_t>(now));
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(stamp >> (8 * i));
    for (int i = 0; i < 144; ++i) {
        bytes[4 + 2 * i] = static_cast<unsigned char>(UserCounts[i]);
        bytes[5 + 2 * i] = static_cast<unsigned char>(UserCounts[i] >> 8);
    }
    // The data-transfer program may read it at any moment: a whole file or the old one.
    const std::string path = ProgramFolder + "/UserCount.tmp";
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        // The owner's only, like the other files of the folder.
        std::error_code modeError;
        std::filesystem::permissions(
            temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            modeError);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        if (!out) return;
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, path, ignored);
}

void CServerContext::ApplyDisableChangeTime(std::int32_t disable) {
    if (TimeDateApplet.empty()) return;
    const std::filesystem::path applet(TimeDateApplet);
    const auto moved = applet.parent_path() / "tmdate";
    std::error_code ignored;
    if (disable == 1)
        std::filesystem::rename(applet, moved, ignored);
    else if (disable == 0)
        std::filesystem::rename(moved, applet, ignored);
}

void CServerContext::StartOutsidePrograms() {
    ShellExecute(nullptr, "open", "Glimmark.exe", nullptr, ProgramFolder.c_str(), 1);
    ShellExecute(nullptr, "open", "Veddrin.exe", nullptr, ProgramFolder.c_str(), 1);
}

void CServerContext::StopOutsidePrograms() {
    if (const auto window = ipc::FindWindow(nullptr, "Veddrin"))
        ipc::PostWindowMessage(window, ipc::kCloseMessage, 0, 0);
    ShellExecute(nullptr, "open", "Eldroway.exe", ClientSetting.ServerIPAddr.c_str(),
                 ProgramFolder.c_str(), 1);
}

std::int32_t CentsFromDecimalText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t cents = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        cents = cents * 10 + (text[i] - '0');
    cents *= 100;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::int64_t scale = 10;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale > 0; ++i, scale /= 10)
            cents += (text[i] - '0') * scale;
    }
    return static_cast<std::int32_t>(negative ? -cents : cents);
}

std::int32_t CServerContext::CYToCents(CY amount) const {
    return CentsFromDecimalText(CurrencyUtil.GetCYString(amount).utf8());
}
