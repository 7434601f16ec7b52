#include "CServerContext.h"

#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "CCodeReaderEventSink.h"
#include "StringTable.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "com/bstr.h"
#include "common_binding/Binding.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/InstallSettings.h"
#include "shell/program_folder.h"
#include "text/gbk.h"
#include "text/ole_date.h"
#include "text/paths.h"

namespace {

const char* const kDatabaseFiles[] = {"Control.mdb", "Business.mdb", "Commodity.mdb", "Member.mdb"};

// Indexes that came after the first installations (database/Control.sql holds them for new
// files); an older file gets them when the server opens it.
const char* const kLaterControlIndexes[] = {
    "CREATE INDEX IF NOT EXISTS CurTab_UseHistory_Current ON CurTab_UseHistory (UserID) "
    "WHERE CurFlag <> 0",
    "CREATE INDEX IF NOT EXISTS CurTab_UseHistory_NoMachineType ON CurTab_UseHistory (UserID) "
    "WHERE MachineType = -1",
};

void AddLaterIndexes(_Connection* control) {
    for (const char* statement : kLaterControlIndexes) {
        _Recordset* result = nullptr;
        const HRESULT hr = control->Execute(com::Bstr(statement), nullptr, adCmdText, &result);
        if (result != nullptr) result->Release();
        // Only a matter of speed: the server goes on without it.
        if (FAILED(hr))
            std::cerr << "Corvala: an index of Control.mdb could not be made (0x" << std::hex
                      << static_cast<unsigned long>(hr) << std::dec << "): " << statement << "\n";
    }
}

// The settings files hold passwords and prices: a new one is made owner-only before the first
// write, and later writes keep its mode.
void EnsureOwnerOnly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

std::string CutGbkText(const std::string& utf8, std::size_t bytes) {
    const auto gbk = text::TryGbkFromUtf8(utf8);
    if (!gbk) return utf8;  // the record's codec refuses it at the save
    return text::Utf8FromGbk(text::CutGbk(*gbk, bytes));
}

// The duty and every record stamped with its pub title keep it in a column of 30 characters,
// shorter than the settings record's 33-byte slot: a longer title would refuse every duty.
constexpr std::size_t kPubTitleColumnChars = 30;

std::string CutToCharacters(const std::string& utf8, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == characters)
            return utf8.substr(0, i);
    }
    return utf8;
}

// The patch number of a file title: leading "Patch_" letters skipped, then leading digits.
std::int32_t PatchNumberOf(const std::string& path) {
    std::string title = path.substr(path.find_last_of('/') + 1);
    if (const auto dot = title.find_last_of('.'); dot != std::string::npos) title.resize(dot);
    std::size_t i = 0;
    while (i < title.size() && std::string_view("Patch_").find(title[i]) != std::string::npos) ++i;
    std::int64_t number = 0;
    for (; i < title.size() && std::isdigit(static_cast<unsigned char>(title[i])); ++i)
        number = (number * 10 + (title[i] - '0')) & 0xFFFFFFFF;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

}  // namespace

CServerContext::CServerContext(std::string programFolder) : givenFolder_(std::move(programFolder)) {
    // Members are cleared by their initialisers: empty references and texts, zero money,
    // DatabasesOpen 1, AllowLimitTm 1, no warnings given, SyncTime 0.
}

CServerContext::~CServerContext() {
    if (DatabasesOpen == 1) {
        for (auto* connection : {&ConnControl, &ConnBusiness, &ConnCommodity, &ConnMember}) {
            if (*connection) (*connection)->Close();
        }
    }
    codeReaderConnection_.Disconnect();
    GCard.Reset();
    CurDuty.Reset();
    CodeReader.Reset();
    TimeUtil.Reset();
    CurrencyUtil.Reset();
    ConnMember.Reset();
    ConnCommodity.Reset();
    ConnBusiness.Reset();
    ConnControl.Reset();
    Utilities.Reset();
    PriceStandard.Reset();
    NetPub.Reset();
    CodeReaderSink.Reset();
}

void CServerContext::InitAppDir() {
    ProgramFolder = givenFolder_.empty() ? shell::ProgramFolder() : givenFolder_;
    while (ProgramFolder.size() > 1 && ProgramFolder.back() == '/') ProgramFolder.pop_back();
}

std::string CServerContext::GetCfgPath() const { return ProgramFolder + "/corvala.cfg"; }
std::string CServerContext::GetPriceCfgPath() const { return ProgramFolder + "/price.cfg"; }

std::string CServerContext::DatabasePath(const char* file) const {
    return ProgramFolder + "/Database/" + file;
}

void CServerContext::Load() {
    InitAppDir();
    InstallSettings install = InstallSettings::Read(ProgramFolder);
    TimeDateApplet = install.TimeDateApplet;

    NormalUserTypeName = LoadResourceString(IDS_NORMAL_USER);
    LimitTmUserTypeName = LoadResourceString(IDS_LIMITTM_USER);
    StafferUserTypeName = LoadResourceString(IDS_STAFFER_USER);

    // One guarded block: the first connection that does not open ends the load with
    // DatabasesOpen 0; nothing else is created or read.
    try {
        _ConnectionPtr* connections[] = {&ConnControl, &ConnBusiness, &ConnCommodity, &ConnMember};
        for (int i = 0; i < 4; ++i) {
            _ConnectionPtr& connection = *connections[i];
            const HRESULT hr = com::CreateInstance(CLSID_Connection, connection);
            if (FAILED(hr)) com::RaiseError(hr, IID__Connection);
            std::string text =
                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabasePath(kDatabaseFiles[i]) +
                ";Jet OLEDB:Database Password=" + install.DatabasePassword;
            connection.PutConnectionString(text);
            std::fill(text.begin(), text.end(), '\0');
            connection.PutCursorLocation(adUseClient);
            connection.Open("", "", "", -1);
        }
    } catch (const com::ComError&) {
        DatabasesOpen = 0;
        install.Clear();
        return;
    }
    AddLaterIndexes(ConnControl.get());

    const std::string cfg = GetCfgPath();
    EnsureOwnerOnly(cfg);
    EnsureOwnerOnly(GetPriceCfgPath());

    CreateLongLived(CLSID_bus_NetPubC, NetPub, "Sappeta", "bus_NetPubC");
    NetPub.PutActiveView(ActiveViewUsers);
    {
        auto users = InterfaceFrom<Ibus_UsersCPtr>(NetPub.GetUsers());
        users.Init(ConnControl.get(), ConnMember.get());
        auto machines = InterfaceFrom<Ibus_MachinesCPtr>(NetPub.GetMachines());
        machines.Init(cfg, users.get());
    }

    CreateLongLived(CLSID_bus_PriceStandardC, PriceStandard, "Sappeta", "bus_PriceStandardC");
    PriceStandard.Load(GetPriceCfgPath());

    CreateLongLived(CLSID_bus_GCard, GCard, "Pellorin", "bus_GCard");
    Card7IsTemp = GCard.GetCard7IsTemp();
    NightCheckOut = GCard.GetNightCheckOut();
    SyncTime = GCard.GetSyncTime();
    GCardTime = TodayAt(GCard.GetGCardDate());
    GCardValue17 = GCard.GetGCardValue17();
    GCardValue18 = GCard.GetGCardValue18();

    CreateLongLived(CLSID_bus_UtilitiesC, Utilities, "Sappeta", "bus_UtilitiesC");
    if (HRESULT hr = Utilities.As(CurrencyUtil); FAILED(hr) && hr != E_NOINTERFACE)
        com::RaiseError(hr, IID_Ibus_CurrencyC);
    if (HRESULT hr = Utilities.As(TimeUtil); FAILED(hr) && hr != E_NOINTERFACE)
        com::RaiseError(hr, IID_Ibus_TimeC);

    CreateLongLived(CLSID_bus_CodeReaderC, CodeReader, "Sappeta", "bus_CodeReaderC");
    CodeReader.Load(cfg);
    CodeReader.LoadProxID(ProgramFolder + "/ProxIDMap.dat");

    CodeReaderSink = com::ComPtr<CCodeReaderEventSink>(new CCodeReaderEventSink);
    codeReaderConnection_ = EventConnection(CodeReader.get(), IID_ICodeReaderEvent,
                                            static_cast<ICodeReaderEvent*>(CodeReaderSink.get()));
    CodeReaderCookie = codeReaderConnection_.Cookie();

    CorvalaConfig file(cfg);
    ServerSetting = file.ReadRecord<ServerSettingRecord>("ServerSetting", "ServerSetting")
                        .value_or(ServerSettingRecord{});
    AutoCloseTm = static_cast<std::int16_t>(file.ReadInt("ServerSetting", "AutoCloseTm", 0));
    MemberOpenDefault =
        file.ReadRecord<MemberOpenDefaultRecord>("ServerSetting", "MemberOpenDefault")
            .value_or(MemberOpenDefaultRecord::From(ServerSetting));
    LANCode = file.ReadText("ServerSetting", "LANCode", "500", 254);

    if (!install.PubTitle.empty()) ServerSetting.PubTitle = CutGbkText(install.PubTitle, 33);

    ClientSetting = file.ReadRecord<settings::ClientSetting>("ClientSetting", "ClientSetting")
                        .value_or(settings::ClientSetting::Defaults(
                            static_cast<std::int32_t>(timekeeping::Now()), install.ClientPubTitle));
    ClientSetting.AllowChangeUseMode = ServerSetting.AllowChangeUseMode;
    ClientSetting.MaxUseModeChanges = ServerSetting.MaxUseModeChanges;

    CreateLongLived(CLSID_bus_CurDutyC, CurDuty, "Sappeta", "bus_CurDutyC");
    CurDuty.Load(CutToCharacters(ServerSetting.PubTitle, kPubTitleColumnChars), ConnBusiness.get());

    UrlForbid =
        file.ReadRecord<UrlForbidRecord>("ClientSetting", "UrlForbid").value_or(UrlForbidRecord{});
    WriteDefaultLists(file);
    GASoftIPAddr = file.ReadText("GASoft", "IPAddr", "", 16);
    StaffCertificateType = file.ReadText("GASoft", "StaffCertificateType", "11", 3);
    StaffCertificateID = file.ReadText("GASoft", "StaffCertificateID", "", 19);
    StaffName = file.ReadText("GASoft", "StaffName", "工作人员", 31);
    AutoAlert = file.ReadInt("ServerSetting", "AutoAlert", 0);
    AutoPay = file.ReadInt("ServerSetting", "AutoPay", 0);
    DisableChangeTime = file.ReadInt("ServerSetting", "DisableChangeTime", 0);
    CheckMemberKey = file.ReadInt("ServerSetting", "CheckMemberKey", 1);
    ChangeFactPay = file.ReadInt("ServerSetting", "ChangeFactPay", 1);
    Holiday = file.ReadInt("ServerSetting", "Holiday", 0);
    AllowLimitTm = file.ReadInt("ServerSetting", "AllowLimitTm", 1);
    AdvDuty = file.ReadRecord<AdvDutyRecord>("ServerSetting", "AdvDuty").value_or(AdvDutyRecord{});
    MemberLestMoney = file.ReadMoney("ServerSetting", "MemberLestMoney");
    LestTime = file.ReadInt("ServerSetting", "LestTime", 0);
    RemaindAddRsv = file.ReadMoney("ServerSetting", "RemaindAddRsv");
    MustReg = file.ReadInt("ServerSetting", "MustReg", 0);

    if (GCard.GetIsGCard() != 0) MustReg = 1;
    if (GCard.GetCardConsoleType() == 2) MustReg = 0;

    AllowRsvToCash = file.ReadInt("ServerSetting", "AllowRsvToCash", 1);
    RefreshTm = file.ReadInt("ServerSetting", "RefreshTm", 3);

    LoadUserCount();

    BackInfo = file.ReadRecord<BackInfoRecord>("BackInfo", "BackInfo").value_or(BackInfoRecord{});
    FixedTmLimit = file.ReadRecord<FixedTmLimitRecord>("ServerSetting", "FixedTmLimit")
                       .value_or(FixedTmLimitRecord{});
    ClientPatchPath = file.ReadText("ClientPatch", "Path", "", 254);

    ClientPatchNum = 0;
    if (!ClientPatchPath.empty()) {
        glob_t found{};
        const std::string pattern = text::PathFromWindows(ClientPatchPath);
        if (::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0)
            ClientPatchNum = PatchNumberOf(found.gl_pathv[0]);
        ::globfree(&found);
    }

    if (GCard.GetAllowAutoLogon() == 0) ServerSetting.RsvMemberSelfLogon = 0;

    install.Clear();
}

DATE CServerContext::TodayAt(DATE timeOfDay) {
    text::DateParts time{}, today{};
    if (!text::DateToParts(timeOfDay, &time) || !text::DateToParts(timekeeping::NowDate(), &today))
        return timekeeping::NowDate();
    today.hour = time.hour;
    today.minute = time.minute;
    today.second = time.second;
    DATE result = 0.0;
    return text::PartsToDate(today, &result) ? result : timekeeping::NowDate();
}

void CServerContext::WriteDefaultLists(const CorvalaConfig& file) {
    profile::ProfileBatch batch;
    bool wrote = false;
    auto textList = [&](const char* section, unsigned first, int count) {
        if (file.ReadInt(section, "Count", 0) != 0) return;
        wrote = true;
        batch.WriteString(section, "Count", std::to_string(count));
        for (int i = 0; i < count; ++i)
            batch.WriteString(section, section + std::to_string(i), LoadResourceString(first + i));
    };
    if (file.ReadInt("UserType", "Count", 0) == 0) {
        const auto item = UserTypeItem{LoadResourceString(IDS_NORMAL_USER)}.Encode();
        wrote = true;
        batch.WriteString("UserType", "Count", "1");
        batch.WriteStruct("UserType", "UserType0", item.data(), item.size());
    }
    if (file.ReadInt("MachineType", "Count", 0) == 0) {
        const auto item = MachineTypeItem{LoadResourceString(IDS_NORMAL_MACHINE), 0}.Encode();
        wrote = true;
        batch.WriteString("MachineType", "Count", "1");
        batch.WriteStruct("MachineType", "MachineType0", item.data(), item.size());
    }
    textList("Duty", IDS_DUTY_FIRST, 3);
    textList("OtherCharge", IDS_OTHER_CHARGE_FIRST, 2);
    textList("Msg", IDS_MSG_FIRST, 4);
    textList("BadDebts", IDS_BAD_DEBTS_FIRST, 3);
    if (wrote) batch.Commit(file.Path().c_str(), true);
}
