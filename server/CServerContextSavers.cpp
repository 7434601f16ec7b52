// The savers of corvala.cfg: each writes the values the context holds now, in one replacement
// of the file, and reports nothing.
#include "CServerContext.h"
#include "common_settings/CorvalaConfig.h"

void CServerContext::SaveServerSetting() {
    profile::ProfileBatch batch;
    WriteRecord(batch, "ServerSetting", "ServerSetting", ServerSetting);
    batch.WriteString("ServerSetting", "LANCode", LANCode);
    batch.WriteString("ServerSetting", "AutoAlert", std::to_string(AutoAlert));
    WriteRecord(batch, "ServerSetting", "MemberOpenDefault", MemberOpenDefault);
    batch.WriteString("GASoft", "IPAddr", GASoftIPAddr);
    batch.Commit(GetCfgPath().c_str(), true);
}

void CServerContext::SaveClientSetting() {
    profile::ProfileBatch batch;
    WriteRecord(batch, "ClientSetting", "ClientSetting", ClientSetting);
    WriteRecord(batch, "ClientSetting", "UrlForbid", UrlForbid);
    batch.WriteString("ClientPatch", "Path", ClientPatchPath);
    batch.Commit(GetCfgPath().c_str(), true);
}

void CServerContext::SaveAdvSetting() {
    profile::ProfileBatch batch;
    const char* s = "ServerSetting";
    WriteRecord(batch, s, "FixedTmLimit", FixedTmLimit);
    batch.WriteString(s, "AutoPay", std::to_string(AutoPay));
    batch.WriteString(s, "ChangeFactPay", std::to_string(ChangeFactPay));
    batch.WriteString(s, "DisableChangeTime", std::to_string(DisableChangeTime));
    WriteRecord(batch, s, "AdvDuty", AdvDuty);
    batch.WriteString(s, "CheckMemberKey", std::to_string(CheckMemberKey));
    batch.WriteString(s, "MemberLestMoney", MoneyText(MemberLestMoney));
    batch.WriteString(s, "LestTime", std::to_string(LestTime));
    batch.WriteString(s, "MustReg", std::to_string(MustReg));
    batch.WriteString(s, "RefreshTm", std::to_string(RefreshTm));
    batch.WriteString(s, "AllowRsvToCash", std::to_string(AllowRsvToCash));
    batch.WriteString(s, "RemaindAddRsv", MoneyText(RemaindAddRsv));
    batch.WriteString(s, "AutoCloseTm", std::to_string(AutoCloseTm));
    batch.Commit(GetCfgPath().c_str(), true);
    // The switch takes effect together with the settings it was saved with.
    ApplyDisableChangeTime(DisableChangeTime);
}

void CServerContext::SaveBackInfo() {
    profile::ProfileBatch batch;
    WriteRecord(batch, "BackInfo", "BackInfo", BackInfo);
    batch.Commit(GetCfgPath().c_str(), true);
}

void CServerContext::SaveHoliday(std::int32_t value) {
    WritePrivateProfileString("ServerSetting", "Holiday", std::to_string(value).c_str(),
                              GetCfgPath().c_str());
}

void CServerContext::SaveAllowLimitTm(std::int32_t value) {
    WritePrivateProfileString("ServerSetting", "AllowLimitTm", std::to_string(value).c_str(),
                              GetCfgPath().c_str());
}
