#include "CClientSettingPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <arpa/inet.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "clock/clock.h"
#include "common_net/IPAddress.h"
#include "ftp/windows_pattern.h"
#include "text/paths.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/ip_address_ctrl.h"

using namespace price_ui;

namespace {

QLineEdit* Row(CDialog& page, QGridLayout* grid, int row, const char* label, int id,
               QWidget* parent) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    QLineEdit* edit = Edit(page, id, parent);
    grid->addWidget(edit, row, 1);
    return edit;
}

void SpinRow(CDialog& page, QGridLayout* grid, int row, const char* label, int id, int spinId,
             int upper, QWidget* parent) {
    QLineEdit* edit = Row(page, grid, row, label, id, parent);
    grid->addWidget(Spin(page, spinId, edit, 1, upper, parent), row, 2);
}

struct ChoiceList {
    int id;
    const char* label;
    std::vector<const char*> entries;
};

const ChoiceList kLists[] = {
    {IDC_LOGON_PSWD_RULE, "登录口令要求：", {"必须填写", "可以不填"}},
    {IDC_REGISTER_RULE, "身份登记要求：", {"必须登记", "不用登记"}},
    {IDC_LOGON_FAIL_ACTION, "登录失败处理：", {"进入临时使用状态", "保持锁定状态"}},
    {IDC_TIMEUP_ACTION, "定时到后处理：", {"无任何操作", "锁定", "提醒"}},
    {IDC_CHECKOUT_ACTION,
     "结帐后处理：",
     {"关闭所有程序", "最小化所有窗口", "重启计算机", "无任何操作", "关闭计算机"}},
};

}  // namespace

std::optional<std::string> LatestPatchTitle(const std::string& patchPath) {
    const std::filesystem::path path(text::PathFromWindows(patchPath));
    const std::string pattern = path.filename().string();
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             path.parent_path().empty() ? "." : path.parent_path(), error))
        if (entry.is_regular_file(error) &&
            ftp::MatchesWindowsPattern(entry.path().filename().string(), pattern))
            names.push_back(entry.path().filename().string());
    if (names.empty()) return std::nullopt;
    const std::string first = *std::min_element(names.begin(), names.end());
    std::string title = std::filesystem::path(first).stem().string();
    title.erase(0, title.find_first_not_of("Patch_"));
    return title;
}

CClientSettingPage::CClientSettingPage(CServerContext& context)
    : CPropertyPage(IDD_CLIENT_SETTING, "客户版参数"), context_(context) {
    QWidget* w = Dialog();
    auto* layout = new QGridLayout(w);
    auto* basic = new QGroupBox("基本项目设置", w);
    auto* basicGrid = new QGridLayout(basic);
    Row(*this, basicGrid, 0, "管理员口令：\n(客户版)", IDC_CLIENT_ADMIN_PSWD, basic)
        ->setEchoMode(QLineEdit::Password);
    basicGrid->addWidget(new QLabel("服务器IP地址：", basic), 1, 0);
    address_ = new CIPAddressCtrl(basic);
    ui::SetControlId(address_, IDC_SERVER_IP);
    basicGrid->addWidget(address_, 1, 1);
    layout->addWidget(basic, 0, 0);

    auto* archive = new QGroupBox("存档管理设置", w);
    auto* archiveGrid = new QGridLayout(archive);
    Row(*this, archiveGrid, 0, "共享目录路径：", IDC_ARCHIVE_PATH, archive);
    archiveGrid->addWidget(new QLabel("（格式：\\\\机器名称\\共享目录名称）", archive), 1, 1);
    Row(*this, archiveGrid, 2, "共享目录口令：", IDC_ARCHIVE_PSWD, archive)
        ->setEchoMode(QLineEdit::Password);
    SpinRow(*this, archiveGrid, 3, "分配磁盘空间（兆）：", IDC_DISK_SIZE, IDC_SPIN_DISK_SIZE, 20,
            archive);
    layout->addWidget(archive, 1, 0);

    auto* logon = new QGroupBox("登录设置", w);
    auto* logonGrid = new QGridLayout(logon);
    auto* other = new QGroupBox("其他设置", w);
    auto* otherGrid = new QGridLayout(other);
    int logonRow = 0, otherRow = 0;
    for (const ChoiceList& list : kLists) {
        const bool isOther = list.id == IDC_TIMEUP_ACTION || list.id == IDC_CHECKOUT_ACTION;
        QGridLayout* grid = isOther ? otherGrid : logonGrid;
        QWidget* parent = isOther ? other : logon;
        int& row = isOther ? otherRow : logonRow;
        grid->addWidget(new QLabel(QString::fromUtf8(list.label), parent), row, 0);
        auto* combo = new CComboBox(parent);
        ui::SetControlId(combo, list.id);
        for (const char* entry : list.entries) combo->AddString(entry);
        grid->addWidget(combo, row++, 1);
    }
    SpinRow(*this, logonGrid, logonRow++, "响应超时(秒)：", IDC_RESPONSE_TIMEOUT,
            IDC_SPIN_RESPONSE_TIMEOUT, 5, logon);
    SpinRow(*this, logonGrid, logonRow++, "重试次数：", IDC_RETRY_COUNT, IDC_SPIN_RETRY_COUNT, 5,
            logon);
    SpinRow(*this, otherGrid, otherRow++, "最大进程数量：", IDC_MAX_PROCESS, IDC_SPIN_MAX_PROCESS,
            100, other);
    otherGrid->addWidget(Check(*this, IDC_FORBID_SHELL, "禁止Shell访问", other), otherRow++, 0);
    layout->addWidget(logon, 0, 1);
    layout->addWidget(other, 1, 1);

    auto* patch = new QGroupBox("客户版补丁", w);
    auto* patchGrid = new QGridLayout(patch);
    Row(*this, patchGrid, 0, "路径：", IDC_PATCH_PATH, patch);
    patchGrid->addWidget(new QLabel("（格式：\\\\机器名称\\共享目录名称\\文件名）", patch), 1, 1);
    patchGrid->addWidget(new QLabel("注意：补丁所在目录必须共享！", patch), 2, 1);
    patchGrid->addWidget(new QLabel("最新升级补丁：", patch), 3, 0);
    auto* latest = new QLabel(patch);
    ui::SetControlId(latest, IDC_LATEST_PATCH);
    patchGrid->addWidget(latest, 3, 1);
    layout->addWidget(patch, 2, 0, 1, 2);
    auto* changed = new QLabel(w);
    ui::SetControlId(changed, IDC_CHANGE_TIME);
    layout->addWidget(new QLabel("客户机参数更新时间：", w), 3, 0);
    layout->addWidget(changed, 3, 1);
    layout->addWidget(
        new QLabel("本系统采用“零管理模式”来管理客户机的版本更新和参数设置。管理员只要在服务器上"
                   "设置好客户机的标准参数，客户机每次启动时都会自动更新参数设置。\n"
                   "同时客户机会自动在指定目录中搜索最新升级补丁并自动升级。",
                   w),
        4, 0, 1, 2);
    Check(*this, IDC_RECORD_URL, "记录访问过的网址", w)->hide();
    Edit(*this, IDC_RECORD_TEXT, w)->hide();
    Check(*this, IDC_LIMIT_URL, "启用访问限制(关键词在客户版设置)", w)->hide();
}

BOOL CClientSettingPage::OnInitDialog() {
    const settings::ClientSetting& c = context_.ClientSetting;
    m_AdminPswd = c.AdminPswd;
    m_ArchivePath = c.ArchivePath;
    m_ArchivePswd = c.ArchivePswd;
    m_DiskSize = c.ArchiveDiskSize;
    m_LogonPswdRule = c.LogonPswdRule - 1;
    m_RegisterRule = c.RegisterRule - 1;
    m_LogonFailAction = c.LogonFailAction - 1;
    m_ResponseTimeOut = c.ResponseTimeOut;
    m_RetryCount = c.RetryCount;
    m_TimeUpAction = c.TimeUpAction - 1;
    m_CheckOutAction = c.CheckOutAction - 1;
    m_MaxProcess = c.MaxProcessNum;
    m_ForbidShell = c.ForbidShell;
    m_PatchPath = context_.ClientPatchPath;
    m_RecordUrl = context_.UrlForbid.RecordUrl;
    m_RecordText = context_.UrlForbid.RecordText;
    m_LimitUrl = context_.UrlForbid.LimitUrl;
    address_->SetAddress(IPAddrToNum(c.ServerIPAddr));
    const std::time_t changed = c.ChangeTime;
    std::tm local{};
    char shown[32] = "";
    if (localtime_r(&changed, &local) != nullptr)
        std::strftime(shown, sizeof shown, "%Y/%m/%d %H:%M:%S", &local);
    SetDlgItemText(IDC_CHANGE_TIME, shown);
    CPropertyPage::OnInitDialog();
    if (!m_PatchPath.empty()) ShowLatestPatch();

    auto mark = [this] { SetModified(); };
    for (int id : {IDC_CLIENT_ADMIN_PSWD, IDC_SERVER_IP, IDC_ARCHIVE_PATH, IDC_ARCHIVE_PSWD,
                   IDC_DISK_SIZE, IDC_RESPONSE_TIMEOUT, IDC_RETRY_COUNT, IDC_MAX_PROCESS})
        OnControlNotify(EN_CHANGE, static_cast<UINT>(id), mark);
    for (const ChoiceList& list : kLists)
        OnControlNotify(CBN_SELCHANGE, static_cast<UINT>(list.id), mark);
    OnControlNotify(EN_CHANGE, IDC_PATCH_PATH, [this] {
        if (!UpdateData(TRUE)) return;
        SetModified();
        if (!m_PatchPath.empty()) ShowLatestPatch();
    });
    GetDlgItem(IDC_CLIENT_ADMIN_PSWD)->setFocus();
    return FALSE;
}

void CClientSettingPage::ShowLatestPatch() {
    if (const auto title = LatestPatchTitle(m_PatchPath)) SetDlgItemText(IDC_LATEST_PATCH, *title);
}

void CClientSettingPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_CLIENT_ADMIN_PSWD, m_AdminPswd);
    DDV_MaxChars(pDX, m_AdminPswd, 10);
    DDX_Text(pDX, IDC_ARCHIVE_PATH, m_ArchivePath);
    DDV_MaxChars(pDX, m_ArchivePath, 30);
    DDX_Text(pDX, IDC_ARCHIVE_PSWD, m_ArchivePswd);
    DDV_MaxChars(pDX, m_ArchivePswd, 16);
    DDX_Text(pDX, IDC_DISK_SIZE, m_DiskSize);
    DDV_MinMaxInt(pDX, m_DiskSize, 1, 20);
    DDX_CBIndex(pDX, IDC_LOGON_PSWD_RULE, m_LogonPswdRule);
    DDX_CBIndex(pDX, IDC_REGISTER_RULE, m_RegisterRule);
    DDX_CBIndex(pDX, IDC_LOGON_FAIL_ACTION, m_LogonFailAction);
    DDX_Text(pDX, IDC_RESPONSE_TIMEOUT, m_ResponseTimeOut);
    DDV_MinMaxInt(pDX, m_ResponseTimeOut, 1, 5);
    DDX_Text(pDX, IDC_RETRY_COUNT, m_RetryCount);
    DDV_MinMaxInt(pDX, m_RetryCount, 1, 5);
    DDX_CBIndex(pDX, IDC_TIMEUP_ACTION, m_TimeUpAction);
    DDX_CBIndex(pDX, IDC_CHECKOUT_ACTION, m_CheckOutAction);
    DDX_Text(pDX, IDC_MAX_PROCESS, m_MaxProcess);
    DDV_MinMaxInt(pDX, m_MaxProcess, 1, 100);
    DDX_Check(pDX, IDC_FORBID_SHELL, m_ForbidShell);
    DDX_Text(pDX, IDC_PATCH_PATH, m_PatchPath);
    DDV_MaxChars(pDX, m_PatchPath, 255);
    DDX_Check(pDX, IDC_RECORD_URL, m_RecordUrl);
    DDX_Text(pDX, IDC_RECORD_TEXT, m_RecordText);
    DDV_MaxChars(pDX, m_RecordText, 31);
    DDX_Check(pDX, IDC_LIMIT_URL, m_LimitUrl);
}

void CClientSettingPage::Store() {
    settings::ClientSetting& c = context_.ClientSetting;
    c.AdminPswd = m_AdminPswd;
    DWORD address = 0;
    address_->GetAddress(address);
    c.ServerIPAddr = NumToIPAddr(htonl(address));
    c.LogonFailAction = static_cast<std::int16_t>(m_LogonFailAction + 1);
    c.LogonPswdRule = static_cast<std::int16_t>(m_LogonPswdRule + 1);
    c.RegisterRule = static_cast<std::int16_t>(m_RegisterRule + 1);
    c.RetryCount = static_cast<std::int16_t>(m_RetryCount);
    c.ResponseTimeOut = static_cast<std::int16_t>(m_ResponseTimeOut);
    c.ArchivePath = m_ArchivePath;
    c.ArchivePswd = m_ArchivePswd;
    c.ArchiveDiskSize = static_cast<std::int16_t>(m_DiskSize);
    c.CheckOutAction = static_cast<std::int16_t>(m_CheckOutAction + 1);
    c.TimeUpAction = static_cast<std::int16_t>(m_TimeUpAction + 1);
    c.MaxProcessNum = static_cast<std::int16_t>(m_MaxProcess);
    c.ChangeTime = static_cast<std::int32_t>(timekeeping::Now());
    c.ForbidShell = m_ForbidShell;
    context_.ClientPatchPath = m_PatchPath;
    context_.UrlForbid.RecordUrl = m_RecordUrl;
    context_.UrlForbid.LimitUrl = m_LimitUrl;
    context_.UrlForbid.RecordText = m_RecordText;
    context_.SaveClientSetting();
}

void CClientSettingPage::OnOK() {
    if (!UpdateData(TRUE)) return;
    Store();
    CPropertyPage::OnOK();
}

BOOL CClientSettingPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    Store();
    return TRUE;
}
