#include "settings/ConfigSheet.h"

#include <arpa/inet.h>

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "password/Des.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "selfservice/AdminDlgs.h"
#include "text/gbk.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/file_dialog.h"
#include "ui/ip_address_ctrl.h"
#include "ui/qt_text.h"
#include "ui/spin_button_ctrl.h"
#include "utility/SysUtility.h"

namespace {

struct Spin {
    int edit, spin, lower, upper;
};
constexpr Spin kSpins[] = {
    {IDC_PROP_RETRY, IDC_PROP_RETRY_SPIN, 1, 5},
    {IDC_PROP_DISKSIZE, IDC_PROP_DISKSIZE_SPIN, 1, 30},
    {IDC_PROP_MAXPROCESS, IDC_PROP_MAXPROCESS_SPIN, 1, 100},
    {IDC_PROP_TIMEOUT, IDC_PROP_TIMEOUT_SPIN, 1, 15},
    {IDC_PROP_MAXCHANGES, IDC_PROP_MAXCHANGES_SPIN, 0, 20},
};

struct DropList {
    int id;
    std::vector<unsigned> items;
};
const DropList kDropLists[] = {
    {IDC_PROP_LOGONPSWD, {IDS_CHOICE_MUST_ENTER, IDS_CHOICE_MAY_OMIT}},
    {IDC_PROP_REGISTER, {IDS_CHOICE_MUST_REGISTER, IDS_CHOICE_NO_REGISTER}},
    {IDC_PROP_LOGONFAIL, {IDS_CHOICE_STAY_LOCKED}},
    {IDC_PROP_TIMEUP,
     {IDS_CHOICE_TIMEUP_NOTHING, IDS_CHOICE_TIMEUP_LOCK, IDS_CHOICE_TIMEUP_REMIND}},
    {IDC_PROP_CHECKOUT,
     {IDS_CHOICE_CLOSE_PROGRAMS, IDS_CHOICE_MINIMIZE_ALL, IDS_CHOICE_RESTART,
      IDS_CHOICE_CHECKOUT_NOTHING, IDS_CHOICE_POWER_OFF}},
};

// Stored value 1..n to the index shown; 0 or out of range shows nothing.
int IndexOf(int stored, int count) { return stored >= 1 && stored <= count ? stored - 1 : -1; }
std::int16_t StoredOf(int index) { return static_cast<std::int16_t>(index < 0 ? 0 : index + 1); }

// A text into a slot of the record: cut to its width at a whole character.
std::string Slot(const std::string& utf8, std::size_t bytes) {
    const std::string gbk = text::CutGbk(text::TryGbkFromUtf8(utf8).value_or(""), bytes);
    return text::TryUtf8FromGbk(gbk).value_or("");
}

}  // namespace

CPropertiesPage::CPropertiesPage(CSysUtility& utility, SetBackground background)
    : CPropertyPage(IDD_PROPERTIES_PAGE, "系统参数"),
      utility_(utility),
      background_(std::move(background)) {
    QDialog* window = Dialog();
    auto* page = new QGridLayout(window);
    auto label = [&](QGridLayout* grid, int row, int column, const char* text) {
        grid->addWidget(new QLabel(ui::ToQString(text), window), row, column);
    };
    auto edit = [&](QGridLayout* grid, int row, int column, int id, bool password = false) {
        auto* e = new QLineEdit(window);
        if (password) e->setEchoMode(QLineEdit::Password);
        ui::SetControlId(e, id);
        grid->addWidget(e, row, column);
        OnControlNotify(EN_CHANGE, id, [this] { SetModified(TRUE); });
        return e;
    };
    auto spin = [&](QGridLayout* grid, int row, int column, int id, int spinId) {
        auto* box = new QHBoxLayout;
        auto* e = new QLineEdit(window);
        ui::SetControlId(e, id);
        auto* s = new CSpinButtonCtrl(window);
        ui::SetControlId(s, spinId);
        box->addWidget(e);
        box->addWidget(s);
        grid->addLayout(box, row, column);
        OnControlNotify(EN_CHANGE, id, [this] { SetModified(TRUE); });
    };
    auto drop = [&](QGridLayout* grid, int row, int column, int id) {
        auto* c = new CComboBox(window, CBS_DROPDOWNLIST);
        ui::SetControlId(c, id);
        grid->addWidget(c, row, column);
        OnControlNotify(CBN_SELCHANGE, id, [this] { SetModified(TRUE); });
    };
    auto check = [&](QGridLayout* grid, int row, int column, int id, const char* text) {
        auto* c = new QCheckBox(ui::ToQString(text), window);
        AttachButton(c, id);
        grid->addWidget(c, row, column, 1, 2);
        OnControlNotify(BN_CLICKED, id, [this] { SetModified(TRUE); });
    };
    auto group = [&](const char* title, int row, int column) {
        auto* g = new QGroupBox(ui::ToQString(title), window);
        auto* grid = new QGridLayout(g);
        page->addWidget(g, row, column);
        return grid;
    };

    QGridLayout* basic = group("基本项目设置", 0, 0);
    label(basic, 0, 0, "服务器IP地址：");
    auto* ip = new CIPAddressCtrl(window);
    ui::SetControlId(ip, IDC_PROP_SERVERIP);
    basic->addWidget(ip, 0, 1);
    OnControlNotify(EN_CHANGE, IDC_PROP_SERVERIP, [this] { SetModified(TRUE); });
    label(basic, 1, 0, "网吧名称：");
    edit(basic, 1, 1, IDC_PROP_PUBTITLE);
    label(basic, 2, 0, "桌面背景图案：");
    auto* pictureRow = new QHBoxLayout;
    auto* picture = new QLineEdit(window);
    ui::SetControlId(picture, IDC_PROP_PICTURE);
    OnControlNotify(EN_CHANGE, IDC_PROP_PICTURE, [this] { SetModified(TRUE); });
    auto* browse = new QPushButton(QStringLiteral("..."), window);
    AttachButton(browse, IDC_PROP_BROWSE);
    OnCommandId(IDC_PROP_BROWSE, [this] { OnBrowse(); });
    pictureRow->addWidget(picture);
    pictureRow->addWidget(browse);
    basic->addLayout(pictureRow, 2, 1);
    label(basic, 3, 0, "响应超时(秒)：");
    spin(basic, 3, 1, IDC_PROP_TIMEOUT, IDC_PROP_TIMEOUT_SPIN);
    label(basic, 4, 0, "重试次数：");
    spin(basic, 4, 1, IDC_PROP_RETRY, IDC_PROP_RETRY_SPIN);
    label(basic, 5, 0, "管理员口令：");
    edit(basic, 5, 1, IDC_PROP_ADMINPSWD, true);

    QGridLayout* logon = group("登录设置", 1, 0);
    label(logon, 0, 0, "登录口令要求：");
    drop(logon, 0, 1, IDC_PROP_LOGONPSWD);
    label(logon, 1, 0, "身份登记要求：");
    drop(logon, 1, 1, IDC_PROP_REGISTER);
    label(logon, 2, 0, "登录失败处理：");
    drop(logon, 2, 1, IDC_PROP_LOGONFAIL);

    QGridLayout* mode = group("更改使用方式设置", 2, 0);
    check(mode, 0, 0, IDC_PROP_ALLOWCHANGE, "是否允许顾客主动更改使用方式");
    label(mode, 1, 0, "最大更改使用方式次数：");
    spin(mode, 1, 1, IDC_PROP_MAXCHANGES, IDC_PROP_MAXCHANGES_SPIN);

    QGridLayout* other = group("其他设置", 0, 1);
    label(other, 0, 0, "定时到后处理：");
    drop(other, 0, 1, IDC_PROP_TIMEUP);
    label(other, 1, 0, "结帐后处理：");
    drop(other, 1, 1, IDC_PROP_CHECKOUT);
    label(other, 2, 0, "最大进程数量：");
    spin(other, 2, 1, IDC_PROP_MAXPROCESS, IDC_PROP_MAXPROCESS_SPIN);
    check(other, 3, 0, IDC_PROP_WRITEURL, "记录网址，禁止Shell访问");
    check(other, 4, 0, IDC_PROP_VIRTUALDESK, "使用虚拟桌面");

    QGridLayout* zero = group("零管理模式设置（本地设置）", 1, 1);
    check(zero, 0, 0, IDC_PROP_TAKEPARAMS, "自动从服务器更新参数");
    check(zero, 1, 0, IDC_PROP_FINDPATCH, "自动查找最新补丁并升级");

    QGridLayout* archive = group("存档管理设置", 2, 1);
    label(archive, 0, 0, "共享目录路径：");
    edit(archive, 0, 1, IDC_PROP_SHAREPATH);
    archive->addWidget(new QLabel(QStringLiteral("（格式：\\\\计算机名\\共享名）"), window), 1, 1);
    label(archive, 2, 0, "共享目录口令：");
    edit(archive, 2, 1, IDC_PROP_SHAREPSWD, true);
    label(archive, 3, 0, "分配磁盘空间（兆）：");
    spin(archive, 3, 1, IDC_PROP_DISKSIZE, IDC_PROP_DISKSIZE_SPIN);
}

BOOL CPropertiesPage::OnInitDialog() {
    for (const DropList& list : kDropLists) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(list.id));
        combo->ResetContent();
        for (unsigned item : list.items) combo->AddString(LoadClientString(item));
    }
    for (const Spin& s : kSpins) {
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(s.spin));
        spin->SetBuddy(static_cast<QLineEdit*>(GetDlgItem(s.edit)));
        spin->SetRange(s.lower, s.upper);
    }
    const ClientSetting& setting = utility_.m_ClientSetting;
    const settings::ClientSetting& server = setting.Server;
    logonPswd_ = IndexOf(server.LogonPswdRule, 2);
    register_ = IndexOf(server.RegisterRule, 2);
    logonFail_ = 0;  // its one item
    timeUp_ = IndexOf(server.TimeUpAction, 3);
    checkOut_ = IndexOf(server.CheckOutAction, 5);
    m_nMaxUseModeChanges = server.MaxUseModeChanges;
    m_nDiskSize = server.ArchiveDiskSize;
    m_nTimeOut = server.ResponseTimeOut;
    m_nMaxProcess = server.MaxProcessNum;
    m_nRetry = server.RetryCount;
    m_strPubTitle = setting.PubTitle;
    m_strArchivePath = server.ArchivePath;
    m_strArchivePswd = server.ArchivePswd;
    m_strDesktopPicture = setting.DesktopPicture;
    m_strAdminPswd.clear();  // (2)
    allowChange_ = server.AllowChangeUseMode != 0;
    takeParams_ = setting.TakeServerParams != 0;
    findPatch_ = setting.FindPatch != 0;
    writeUrl_ = setting.WriteUrl != 0;
    virtualDesk_ = utility_.m_nVirtualDesk != 0;
    auto* ip = static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_PROP_SERVERIP));
    ip->ClearAddress();
    ip->SetAddress(CSysUtility::ParseIPAddress(server.ServerIPAddr));
    CPropertyPage::OnInitDialog();
    GetDlgItem(IDC_PROP_PUBTITLE)->setFocus();
    return FALSE;
}

void CPropertiesPage::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_PROP_LOGONPSWD, logonPswd_);
    DDX_CBIndex(pDX, IDC_PROP_REGISTER, register_);
    DDX_CBIndex(pDX, IDC_PROP_LOGONFAIL, logonFail_);
    DDX_CBIndex(pDX, IDC_PROP_TIMEUP, timeUp_);
    DDX_CBIndex(pDX, IDC_PROP_CHECKOUT, checkOut_);
    DDX_Check(pDX, IDC_PROP_ALLOWCHANGE, allowChange_);
    DDX_Check(pDX, IDC_PROP_TAKEPARAMS, takeParams_);
    DDX_Check(pDX, IDC_PROP_FINDPATCH, findPatch_);
    DDX_Check(pDX, IDC_PROP_WRITEURL, writeUrl_);
    DDX_Check(pDX, IDC_PROP_VIRTUALDESK, virtualDesk_);
    DDX_Text(pDX, IDC_PROP_PUBTITLE, m_strPubTitle);
    DDV_MaxChars(pDX, m_strPubTitle, 62);
    DDX_Text(pDX, IDC_PROP_ADMINPSWD, m_strAdminPswd);
    DDV_MaxChars(pDX, m_strAdminPswd, 10);
    DDX_Text(pDX, IDC_PROP_PICTURE, m_strDesktopPicture);
    DDV_MaxChars(pDX, m_strDesktopPicture, 256);
    DDX_Text(pDX, IDC_PROP_SHAREPATH, m_strArchivePath);
    DDV_MaxChars(pDX, m_strArchivePath, 30);
    DDX_Text(pDX, IDC_PROP_SHAREPSWD, m_strArchivePswd);
    DDV_MaxChars(pDX, m_strArchivePswd, 16);
    DDX_Text(pDX, IDC_PROP_DISKSIZE, m_nDiskSize);
    DDV_MinMaxShort(pDX, m_nDiskSize, 1, 30);
    DDX_Text(pDX, IDC_PROP_MAXCHANGES, m_nMaxUseModeChanges);
    DDV_MinMaxShort(pDX, m_nMaxUseModeChanges, 0, 20);
    DDX_Text(pDX, IDC_PROP_RETRY, m_nRetry);
    DDV_MinMaxShort(pDX, m_nRetry, 1, 5);
    DDX_Text(pDX, IDC_PROP_TIMEOUT, m_nTimeOut);
    DDV_MinMaxShort(pDX, m_nTimeOut, 1, 15);
    DDX_Text(pDX, IDC_PROP_MAXPROCESS, m_nMaxProcess);
    DDV_MinMaxShort(pDX, m_nMaxProcess, 1, 100);
}

BOOL CPropertiesPage::Commit() {
    if (!UpdateData(TRUE)) return FALSE;
    ClientSetting& setting = utility_.m_ClientSetting;
    settings::ClientSetting& server = setting.Server;
    server.AllowChangeUseMode = allowChange_ ? 1 : 0;
    setting.FindPatch = findPatch_ ? 1 : 0;
    setting.TakeServerParams = takeParams_ ? 1 : 0;
    server.LogonPswdRule = StoredOf(logonPswd_);
    server.RegisterRule = StoredOf(register_);
    server.LogonFailAction = StoredOf(logonFail_);
    server.TimeUpAction = StoredOf(timeUp_);
    server.CheckOutAction = StoredOf(checkOut_);
    server.MaxUseModeChanges = m_nMaxUseModeChanges;
    server.ArchiveDiskSize = m_nDiskSize;
    server.ResponseTimeOut = m_nTimeOut;
    server.MaxProcessNum = m_nMaxProcess;
    server.RetryCount = m_nRetry;
    setting.DesktopPicture = Slot(m_strDesktopPicture, 256);
    setting.PubTitle = Slot(m_strPubTitle, 62);
    DWORD address = 0;
    static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_PROP_SERVERIP))->GetAddress(address);
    server.ServerIPAddr = CSysUtility::FormatIPAddress(htonl(address));
    server.ArchivePath = Slot(m_strArchivePath, 30);
    server.ArchivePswd = Slot(m_strArchivePswd, 16);
    setting.TakenStamp = 0;
    setting.WriteUrl = writeUrl_ ? 1 : 0;
    utility_.m_nVirtualDesk = virtualDesk_ ? 1 : 0;
    // (2): only a typed password replaces the stored one.
    if (!m_strAdminPswd.empty()) {
        const auto gbk = text::TryGbkFromUtf8(m_strAdminPswd);
        if (gbk) CDes().EncryptText(utility_.m_strAdminPswd, *gbk, utility_.KeyText());
    }
    utility_.SaveSettings();
    if (background_) background_(setting.DesktopPicture);
    utility_.SetVirtualDesk(utility_.m_nVirtualDesk);
    return TRUE;
}

void CPropertiesPage::OnOK() {
    if (!Commit()) return;
    CPropertyPage::OnOK();
}

void CPropertiesPage::OnBrowse() {
    CFileDialog dialog(TRUE, "", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "位图文件(*.bmp)|*.bmp|JPG文件(*.jpg)|*.jpg|GIF文件(*.gif)|*.gif||", this);
    if (dialog.DoModal() != IDOK) return;
    m_strDesktopPicture = Slot(dialog.GetPathName(), 259);
    SetDlgItemText(IDC_PROP_PICTURE, m_strDesktopPicture);
    SetModified(TRUE);
}

CConfigSheet::CConfigSheet(CSysUtility& utility, const std::string& caption,
                           CPropertiesPage::SetBackground background, ShortcutFrame frame,
                           CWnd* parent)
    : CPropertySheet(caption, parent),
      security_(TheSecurityPolicy(), utility.SettingsPath(), utility.IsWindowsNT() != FALSE,
                [this] {
                    CAutoLogonDlg dialog(this);
                    dialog.DoModal();
                }),
      diskGuard_(utility.SettingsPath()),
      shortcuts_(utility, frame.book, frame.tabs, std::move(frame.rebind)),
      properties_(utility, std::move(background)) {
    AddPage(&security_);
    AddPage(&diskGuard_);
    AddPage(&shortcuts_);
    AddPage(&properties_);
}

CConfigSheet::~CConfigSheet() = default;

void CConfigSheet::OnApplyNow() {
    CPropertyPage* page = GetActivePage();
    if (page == nullptr) return;
    page->SetModified(FALSE);
    switch (GetActiveIndex()) {
        case 0:
            security_.Commit();
            break;
        case 1:
            diskGuard_.Commit();
            break;
        case 3:
            properties_.Commit();
            break;
        default:
            // The shortcut page commits each change at once.
            break;
    }
}
