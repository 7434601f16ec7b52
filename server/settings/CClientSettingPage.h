// The client parameters page "客户版参数" (tab 3 of the settings sheet): the standard settings
// every client agent fetches at its start, the client patch path and the newest patch found.
//
// (1) OK and Apply store alike, and both stamp the record with the time of the store.
// (2) The use-mode permission and limit in the record belong to the server page; this page
//     keeps them. UrlForbid sits in hidden controls and is carried back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/property_sheet.h"

class CServerContext;
class CIPAddressCtrl;

enum ClientSettingPageId : UINT {
    IDD_CLIENT_SETTING = 149,
    IDC_CLIENT_ADMIN_PSWD = 1062,
    IDC_SERVER_IP = 1047,
    IDC_ARCHIVE_PATH = 1098,
    IDC_ARCHIVE_PSWD = 1037,
    IDC_DISK_SIZE = 1099,
    IDC_SPIN_DISK_SIZE = 1107,
    IDC_LOGON_PSWD_RULE = 1100,
    IDC_REGISTER_RULE = 1003,
    IDC_LOGON_FAIL_ACTION = 1001,
    IDC_RESPONSE_TIMEOUT = 1101,
    IDC_SPIN_RESPONSE_TIMEOUT = 1102,
    IDC_RETRY_COUNT = 1103,
    IDC_SPIN_RETRY_COUNT = 1108,
    IDC_TIMEUP_ACTION = 1104,
    IDC_CHECKOUT_ACTION = 1048,
    IDC_MAX_PROCESS = 1105,
    IDC_SPIN_MAX_PROCESS = 1109,
    IDC_FORBID_SHELL = 1260,
    IDC_PATCH_PATH = 1311,
    IDC_CHANGE_TIME = 1106,
    IDC_LATEST_PATCH = 1310,
    IDC_RECORD_URL = 1261,
    IDC_RECORD_TEXT = 1320,
    IDC_LIMIT_URL = 1322,
};

// The title of the first file that matches a patch path (Windows wildcards in its last part),
// without the characters of "Patch_" at its start; no value when nothing matches.
std::optional<std::string> LatestPatchTitle(const std::string& patchPath);

class CClientSettingPage : public CPropertyPage {
public:
    explicit CClientSettingPage(CServerContext& context);

    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void Store();
    void ShowLatestPatch();

    CServerContext& context_;
    std::string m_AdminPswd, m_ArchivePath, m_ArchivePswd, m_PatchPath, m_RecordText;
    int m_DiskSize = 0, m_LogonPswdRule = 0, m_RegisterRule = 0, m_LogonFailAction = 0;
    int m_ResponseTimeOut = 0, m_RetryCount = 0, m_TimeUpAction = 0, m_CheckOutAction = 0;
    int m_MaxProcess = 0, m_ForbidShell = 0, m_RecordUrl = 0, m_LimitUrl = 0;
    CIPAddressCtrl* address_;
};
