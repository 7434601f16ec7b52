// The server's one context: the program folder, the four open database connections, the
// long-lived library objects, every value of corvala.cfg and the flag DatabasesOpen. A member
// of the main frame, loaded by the frame's constructor, reached by every part of the program.
//
// (1) The library references are empty or hold one reference each, owned by the context.
// (2) While DatabasesOpen is 0, no library object exists and no setting was read: Load stopped
//     at the first connection that could not be opened.
// (3) The three user-type texts are loaded before the databases are opened and never change.
// (4) A setting changed by the desk is held here first and written back at once by its saver;
//     each saver replaces corvala.cfg once.
// (5) Only the user-interface thread touches the context; worker threads get plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "PellorinPtr.h"
#include "SappetaPtr.h"
#include "SettingsRecords.h"
#include "com/types.h"
#include "common_binding/Binding.h"
#include "common_settings/ClientSetting.h"

class CCodeReaderEventSink;
class CShortMsgDlg;
class CorvalaConfig;

class CServerContext {
public:
    // The program folder is the running executable's unless one is given (tests, tools).
    explicit CServerContext(std::string programFolder = {});
    virtual ~CServerContext();
    CServerContext(const CServerContext&) = delete;
    CServerContext& operator=(const CServerContext&) = delete;

    void Load();
    void InitAppDir();
    std::string GetCfgPath() const;
    std::string GetPriceCfgPath() const;

    // Savers of corvala.cfg.
    void SaveServerSetting();
    void SaveClientSetting();
    void SaveAdvSetting();
    void SaveBackInfo();
    void SaveHoliday(std::int32_t value);
    void SaveAllowLimitTm(std::int32_t value);

    // Code tables.
    std::string GetUseModeName(std::int16_t code) const;
    std::int16_t GetUseModeCode(const std::string& name) const;
    std::string GetTimerTypeName(std::int16_t code) const;
    std::string GetRegisterStateName(std::int16_t code) const;
    std::string GetPaymentModeName(std::int16_t code) const;
    std::string GetCardTypeName(std::int16_t code) const;
    std::string GetGCardTypeName(std::int16_t code) const;
    std::string GetGCardErrorText(std::uint32_t code) const;
    std::string GetSexName(std::int16_t code) const;
    std::string GetCertificateTypeCode(const std::string& name) const;
    std::string GetCertificateTypeName(const std::string& code) const;
    std::string GetMachineTypeName(std::int16_t code) const;
    std::int16_t GetMachineTypeCode(const std::string& name) const;
    // The certificate names in the order of the registration dialogs.
    static const std::vector<std::string>& CertificateTypeNames();

    std::int32_t IsValidCertificateID(const std::string& id, const std::string& typeCode) const;
    std::int16_t CheckFixedTm(CY payment, DATE endTime, std::string& message) const;
    void AddEvent(std::int16_t code);
    void LoadUserCount();
    void SaveUserCount();
    void ApplyDisableChangeTime(std::int32_t disable);
    void StartOutsidePrograms();
    void StopOutsidePrograms();
    std::int32_t CYToCents(CY amount) const;
    std::int32_t IsLimitTmAllowedNow() const { return 1; }

    // The closed duty's shift-data file at path, made from the template: 1 when all eleven
    // tables were written. Shows nothing; the file stays whatever the outcome.
    SHORT ExportShift(LONG dutyID, const std::string& path);
    // The thirteen totals of the duty and its report page at path; 0 for an empty duty set or
    // a page that cannot be written.
    SHORT WriteDutyReport(const std::string& baseName, _Recordset* duty, const std::string& path);

    // --- members, in the order the rest of the program knows them ---
    std::string ProgramFolder;
    Ibus_NetPubCPtr NetPub;
    Ibus_PriceStandardCPtr PriceStandard;
    Ibus_UtilitiesCPtr Utilities;
    _ConnectionPtr ConnControl;
    _ConnectionPtr ConnBusiness;
    _ConnectionPtr ConnCommodity;
    _ConnectionPtr ConnMember;
    Ibus_CurrencyCPtr CurrencyUtil;
    Ibus_TimeCPtr TimeUtil;
    Ibus_CodeReaderCPtr CodeReader;
    com::ComPtr<CCodeReaderEventSink> CodeReaderSink;
    Ibus_CurDutyCPtr CurDuty;
    Ibus_GCardPtr GCard;
    settings::ClientSetting ClientSetting;
    ServerSettingRecord ServerSetting;
    MemberOpenDefaultRecord MemberOpenDefault;
    std::uint32_t UserEventCookie = 0;
    std::uint32_t CodeReaderCookie = 0;
    CShortMsgDlg* OpenShortMsgDlg = nullptr;
    std::string GASoftIPAddr;
    // What the monitor is told of a staff user, who has no registration: [GASoft]
    // StaffCertificateType, StaffCertificateID, StaffName.
    std::string StaffCertificateType = "11";
    std::string StaffCertificateID;
    std::string StaffName = "工作人员";
    std::vector<std::uint16_t> UserCounts;
    std::int32_t UserCountTime = 0;
    std::int16_t DatabasesOpen = 1;
    std::int32_t AutoAlert = 0;
    BackInfoRecord BackInfo;
    FixedTmLimitRecord FixedTmLimit;
    std::string ClientPatchPath;
    std::int32_t ClientPatchNum = 0;
    std::string LANCode;
    std::int32_t AutoPay = 0;
    std::int32_t ChangeFactPay = 1;
    std::int32_t DisableChangeTime = 0;
    std::int32_t CheckMemberKey = 1;
    std::int32_t Holiday = 0;
    std::int32_t MustReg = 0;
    std::int32_t RefreshTm = 3;
    std::int32_t AllowRsvToCash = 1;
    UrlForbidRecord UrlForbid;
    AdvDutyRecord AdvDuty;
    std::string NormalUserTypeName;
    std::string LimitTmUserTypeName;
    std::string StafferUserTypeName;
    std::int32_t AllowLimitTm = 1;
    CY MemberLestMoney{0};
    std::int32_t LestTime = 0;
    CY RemaindAddRsv{0};
    std::int32_t Card7IsTemp = 0;
    std::int32_t NightCheckOut = 0;
    DATE GCardTime = 0.0;
    std::int32_t GCardValue17 = 0;
    std::int32_t GCardValue18 = 0;
    std::int32_t HalfHourWarned = 0;
    std::int32_t TwoMinuteWarned = 0;
    std::int32_t SyncTime = 0;
    std::int16_t AutoCloseTm = 0;

    // The file that stands for the control panel's date and time page, which the clock lock
    // moves aside (install.cfg [Install] TimeDateApplet); empty: the lock does nothing.
    std::string TimeDateApplet;

private:
    std::string DatabasePath(const char* file) const;
    static DATE TodayAt(DATE timeOfDay);
    void WriteDefaultLists(const CorvalaConfig& file);

    std::string givenFolder_;
    EventConnection codeReaderConnection_;
};
