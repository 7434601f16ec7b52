#include "CServerSettingPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "ItemDialogs.h"
#include "PriceDialogParts.h"
#include "SystemCodes.h"
#include "common_settings/CorvalaConfig.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/spin_button_ctrl.h"

using namespace price_ui;

namespace {

constexpr const char* kTimerTypes[] = {"按时间", "按预付款", "不启用"};

QLineEdit* Row(CDialog& page, QGridLayout* grid, int row, const char* label, int id,
               QWidget* parent) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    QLineEdit* edit = Edit(page, id, parent);
    grid->addWidget(edit, row, 1);
    return edit;
}

CComboBox* Combo(int id, QWidget* parent) {
    auto* combo = new CComboBox(parent);
    ui::SetControlId(combo, id);
    return combo;
}

int Selected(const CListCtrl* list) { return list->GetNextItem(-1, LVNI_SELECTED); }

std::string Key(const char* section, int i) { return section + std::to_string(i); }

}  // namespace

CServerSettingPage::CServerSettingPage(CServerContext& context, SettingsFrame frame)
    : CPropertyPage(IDD_SERVER_SETTING, "服务版参数"),
      context_(context),
      frame_(std::move(frame)),
      texts_{
          {"Duty", IDC_DUTY_LIST, IDC_ADD_DUTY, IDC_REMOVE_DUTY, "请输入新班次名称：", 16, 16,
           nullptr},
          {"Principal", IDC_PRINCIPAL_LIST, IDC_ADD_PRINCIPAL, IDC_REMOVE_PRINCIPAL,
           "请输入新值班人姓名：", 30, 30, nullptr},
          {"OtherCharge", IDC_OTHER_CHARGE_LIST, IDC_ADD_OTHER_CHARGE, IDC_REMOVE_OTHER_CHARGE,
           "请输入新杂费条目：", 16, 30, nullptr},
          {"Msg", IDC_MSG_LIST, IDC_ADD_MSG, IDC_REMOVE_MSG, "请输入新短消息：", 30, 30, nullptr},
          {"BadDebts", IDC_BAD_DEBTS_LIST, IDC_ADD_BAD_DEBTS, IDC_REMOVE_BAD_DEBTS,
           "请输入坏帐原因条目：", 30, 30, nullptr}} {
    QWidget* w = Dialog();
    auto* layout = new QHBoxLayout(w);
    auto* left = new QGridLayout;
    layout->addLayout(left);
    int r = 0;
    Row(*this, left, r++, "网吧名称：", IDC_PUB_TITLE, w);
    Row(*this, left, r++, "服务员口令：", IDC_ATTENDANT_PSWD, w)->setEchoMode(QLineEdit::Password);
    Row(*this, left, r++, "管理员口令：", IDC_ADMIN_PSWD, w)->setEchoMode(QLineEdit::Password);
    Row(*this, left, r++, "预付现金(元) 普通：", IDC_NORMAL_ADV, w);
    Row(*this, left, r++, "预付现金(元) 会员：", IDC_MEMBER_ADV, w);
    left->addWidget(new QLabel("定时方式 普通：", w), r, 0);
    left->addWidget(Combo(IDC_NORMAL_TIMER_TYPE, w), r++, 1);
    left->addWidget(new QLabel("定时方式 会员：", w), r, 0);
    left->addWidget(Combo(IDC_MEMBER_TIMER_TYPE, w), r++, 1);
    QLineEdit* normalTimer = Row(*this, left, r, "定时时间(分钟) 普通：", IDC_NORMAL_TIMER, w);
    auto* normalSpin = Spin(*this, IDC_SPIN_NORMAL_TIMER, normalTimer, 1, 1440, w);
    normalSpin->hide();
    left->addWidget(normalSpin, r++, 2);
    Row(*this, left, r++, "定时时间(分钟) 会员：", IDC_MEMBER_TIMER, w);
    Edit(*this, IDC_RESERVED_TEXT, w)->hide();
    auto* rsv = new QGroupBox("储值卡会员自助选项", w);
    auto* rsvRow = new QHBoxLayout(rsv);
    rsvRow->addWidget(Check(*this, IDC_RSV_SELF_LOGON, "允许自助登录", rsv));
    rsvRow->addWidget(Check(*this, IDC_RSV_SELF_CHECKOUT, "允许自助结帐", rsv));
    left->addWidget(rsv, r++, 0, 1, 3);
    left->addWidget(Check(*this, IDC_MEMBER_AUTO_CHECKOUT, "金额用完后自动结帐", w), r++, 0, 1, 3);
    auto* limitTm = new QGroupBox("包时间会员自助选项", w);
    auto* limitRow = new QHBoxLayout(limitTm);
    limitRow->addWidget(Check(*this, IDC_LIMITTM_SELF_LOGON, "允许自助登录", limitTm));
    limitRow->addWidget(Check(*this, IDC_LIMITTM_SELF_CHECKOUT, "允许自助结帐", limitTm));
    left->addWidget(limitTm, r++, 0, 1, 3);
    left->addWidget(Check(*this, IDC_ALLOW_CHANGE_USEMODE, "允许客户机更改使用方式", w), r++, 0, 1,
                    3);
    QLineEdit* maxChanges = Row(*this, left, r, "最大次数：", IDC_MAX_CHANGES, w);
    left->addWidget(Spin(*this, IDC_SPIN_MAX_CHANGES, maxChanges, 1, 120, w), r++, 2);
    left->addWidget(new QLabel("会员默认使用方式：", w), r, 0);
    left->addWidget(Combo(IDC_MEMBER_USEMODE, w), r++, 1);
    Row(*this, left, r++, "普通用户默认为'局域网'的编号从'001'到：", IDC_LAN_CODE, w);
    left->addWidget(Check(*this, IDC_BACKUP_ON, "启用实时备份", w), r, 0);
    left->addWidget(Button(*this, IDC_CHANGE_BOSS_PSWD, "更改老板口令", w), r++, 1);
    Check(*this, IDC_MULTI_CASHIER, "启用多收费点", w)->hide();
    Check(*this, IDC_AUTO_ALERT, "预付款不足1元时提醒会员", w)->hide();

    auto* right = new QGridLayout;
    layout->addLayout(right);
    auto listGroup = [&](const char* title, QWidget* list, int addId, int removeId, int row,
                         int column) {
        auto* group = new QGroupBox(QString::fromUtf8(title), w);
        auto* box = new QVBoxLayout(group);
        list->setParent(group);
        box->addWidget(list);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(Button(*this, addId, "+", group));
        buttons->addWidget(Button(*this, removeId, "-", group));
        box->addLayout(buttons);
        right->addWidget(group, row, column);
    };
    userTypes_ = List(*this, IDC_USER_TYPE_LIST, w);
    machineTypes_ = List(*this, IDC_MACHINE_TYPE_LIST, w);
    listGroup("用户类型（按收费不同）", userTypes_, IDC_ADD_USER_TYPE, IDC_REMOVE_USER_TYPE, 0, 0);
    listGroup("机器类型（按收费不同）", machineTypes_, IDC_ADD_MACHINE_TYPE,
              IDC_REMOVE_MACHINE_TYPE, 0, 1);
    const char* titles[] = {"班次", "值班人", "收取杂费条目", "常用短消息", "坏帐原因"};
    for (int i = 0; i < 5; ++i) {
        auto* list = new QListWidget(w);
        ui::SetControlId(list, texts_[i].listId);
        texts_[i].list = list;
        listGroup(titles[i], list, texts_[i].addId, texts_[i].removeId, 1 + i / 2, i % 2);
    }
}

BOOL CServerSettingPage::OnInitDialog() {
    const ServerSettingRecord& s = context_.ServerSetting;
    m_PubTitle = s.PubTitle;
    const auto reserved = text::TryUtf8FromGbk(
        std::string(reinterpret_cast<const char*>(s.Reserved76.data()),
                    std::find(s.Reserved76.begin(), s.Reserved76.end(), 0) - s.Reserved76.begin()));
    m_ReservedText = reserved.value_or("");
    m_AttendantPswd = s.AttendantPswd;
    m_AdminPswd = s.AdminPswd;
    m_NormalAdv = s.NormalAdvPayment.Amount.int64;
    m_MemberAdv = s.MemberAdvPayment.Amount.int64;
    m_NormalTimerType = s.NormalTimerType - 1;
    m_NormalTimer = s.NormalTimer;
    m_MemberTimerType = context_.MemberOpenDefault.TimerType - 1;
    m_MemberTimer = context_.MemberOpenDefault.Timer;
    m_RsvSelfLogon = s.RsvMemberSelfLogon;
    m_RsvSelfCheckOut = s.RsvMemberSelfCheckOut;
    m_MemberAutoCheckOut = s.MemberAutoCheckOut;
    m_LimitTmSelfLogon = s.LimitTmMemberSelfLogon;
    m_LimitTmSelfCheckOut = s.LimitTmMemberSelfCheckOut;
    m_AllowChangeUseMode = s.AllowChangeUseMode;
    m_MaxChanges = s.MaxUseModeChanges;
    m_MemberUseMode = s.MemberUseMode - 1;
    m_MultiCashier = s.MultiCashier;
    m_LANCode = context_.LANCode;
    m_AutoAlert = context_.AutoAlert;
    m_BackupOn = context_.BackInfo.Enabled;

    userTypes_->InsertColumn(0, "名称", LVCFMT_LEFT, 91);
    userTypes_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    machineTypes_->InsertColumn(0, "名称", LVCFMT_LEFT, 91);
    machineTypes_->InsertColumn(1, "编码", LVCFMT_LEFT, 91);
    machineTypes_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int id : {IDC_NORMAL_TIMER_TYPE, IDC_MEMBER_TIMER_TYPE}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        for (const char* type : kTimerTypes) combo->AddString(type);
    }
    auto* useMode = static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_USEMODE));
    useMode->AddString("局域网");
    useMode->AddString("互联网");
    LoadLists();

    CPropertyPage::OnInitDialog();

    EnableTimers();
    if (context_.GCard.GetAllowAutoLogon() == 0) GetDlgItem(IDC_RSV_SELF_LOGON)->setEnabled(false);
    const bool changes = m_AllowChangeUseMode != 0;
    GetDlgItem(IDC_MAX_CHANGES)->setEnabled(changes);
    GetDlgItem(IDC_SPIN_MAX_CHANGES)->setEnabled(changes);

    auto mark = [this] { SetModified(); };
    for (int id : {IDC_PUB_TITLE, IDC_ADMIN_PSWD, IDC_NORMAL_ADV, IDC_NORMAL_TIMER,
                   IDC_MEMBER_TIMER, IDC_MAX_CHANGES})
        OnControlNotify(EN_CHANGE, static_cast<UINT>(id), mark);
    OnControlNotify(CBN_SELCHANGE, IDC_NORMAL_TIMER_TYPE, [this] {
        SetModified();
        EnableTimers();
    });
    OnControlNotify(CBN_SELCHANGE, IDC_MEMBER_TIMER_TYPE, [this] {
        SetModified();
        EnableTimers();
    });
    OnControlNotify(CBN_SELCHANGE, IDC_MEMBER_USEMODE, mark);
    for (int id : {IDC_RSV_SELF_LOGON, IDC_RSV_SELF_CHECKOUT, IDC_MEMBER_AUTO_CHECKOUT,
                   IDC_LIMITTM_SELF_LOGON, IDC_LIMITTM_SELF_CHECKOUT})
        OnCommandId(static_cast<UINT>(id), mark);
    OnCommandId(IDC_ALLOW_CHANGE_USEMODE, [this] {
        SetModified();
        const bool on = static_cast<QCheckBox*>(GetDlgItem(IDC_ALLOW_CHANGE_USEMODE))->isChecked();
        GetDlgItem(IDC_MAX_CHANGES)->setEnabled(on);
        GetDlgItem(IDC_SPIN_MAX_CHANGES)->setEnabled(on);
    });
    OnCommandId(IDC_ADD_USER_TYPE, [this] { OnAddUserType(); });
    OnCommandId(IDC_REMOVE_USER_TYPE,
                [this] { OnRemoveType(userTypes_, "“普通用户”为内置类型，不能被删除！"); });
    OnCommandId(IDC_ADD_MACHINE_TYPE, [this] { OnAddMachineType(); });
    OnCommandId(IDC_REMOVE_MACHINE_TYPE,
                [this] { OnRemoveType(machineTypes_, "“普通机型”为内置类型，不能被删除！"); });
    for (TextList& list : texts_) {
        OnCommandId(static_cast<UINT>(list.addId), [this, &list] { OnAddText(list); });
        OnCommandId(static_cast<UINT>(list.removeId), [this, &list] { OnRemoveText(list); });
    }
    OnCommandId(IDC_BACKUP_ON, [this] { OnBackupClicked(); });
    OnCommandId(IDC_CHANGE_BOSS_PSWD, [this] { OnChangeBossPswd(); });
    GetDlgItem(IDC_PUB_TITLE)->setFocus();
    return FALSE;
}

void CServerSettingPage::LoadLists() {
    const CorvalaConfig file(context_.GetCfgPath());
    userTypes_->DeleteAllItems();
    machineTypes_->DeleteAllItems();
    const int users = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < users; ++i)
        if (auto item = file.ReadRecord<UserTypeItem>("UserType", Key("UserType", i).c_str()))
            userTypes_->InsertItem(userTypes_->GetItemCount(), item->Name);
    const int machines = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < machines; ++i)
        if (auto item =
                file.ReadRecord<MachineTypeItem>("MachineType", Key("MachineType", i).c_str())) {
            const int row = machineTypes_->InsertItem(machineTypes_->GetItemCount(), item->Name);
            machineTypes_->SetItemText(row, 1, std::to_string(item->Code));
        }
    for (TextList& list : texts_) {
        list.list->clear();
        const int count = file.ReadInt(list.section, "Count", 0);
        for (int i = 0; i < count; ++i) {
            const std::string value =
                file.ReadText(list.section, Key(list.section, i).c_str(), "", list.readLimit);
            if (!value.empty()) list.list->addItem(QString::fromStdString(value));
        }
    }
}

void CServerSettingPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PUB_TITLE, m_PubTitle);
    DDV_MaxChars(pDX, m_PubTitle, 30);
    DDX_Text(pDX, IDC_RESERVED_TEXT, m_ReservedText);
    DDX_Text(pDX, IDC_ATTENDANT_PSWD, m_AttendantPswd);
    DDV_MaxChars(pDX, m_AttendantPswd, 10);
    DDX_Text(pDX, IDC_ADMIN_PSWD, m_AdminPswd);
    DDV_MaxChars(pDX, m_AdminPswd, 10);
    DDX_Currency(pDX, IDC_NORMAL_ADV, m_NormalAdv);
    DDX_Currency(pDX, IDC_MEMBER_ADV, m_MemberAdv);
    DDX_CBIndex(pDX, IDC_NORMAL_TIMER_TYPE, m_NormalTimerType);
    DDX_CBIndex(pDX, IDC_MEMBER_TIMER_TYPE, m_MemberTimerType);
    DDX_Text(pDX, IDC_NORMAL_TIMER, m_NormalTimer);
    DDV_MinMaxInt(pDX, m_NormalTimer, 0, 1440);
    DDX_Text(pDX, IDC_MEMBER_TIMER, m_MemberTimer);
    DDV_MinMaxInt(pDX, m_MemberTimer, 0, 1440);
    DDX_Check(pDX, IDC_RSV_SELF_LOGON, m_RsvSelfLogon);
    DDX_Check(pDX, IDC_RSV_SELF_CHECKOUT, m_RsvSelfCheckOut);
    DDX_Check(pDX, IDC_MEMBER_AUTO_CHECKOUT, m_MemberAutoCheckOut);
    DDX_Check(pDX, IDC_LIMITTM_SELF_LOGON, m_LimitTmSelfLogon);
    DDX_Check(pDX, IDC_LIMITTM_SELF_CHECKOUT, m_LimitTmSelfCheckOut);
    DDX_Check(pDX, IDC_ALLOW_CHANGE_USEMODE, m_AllowChangeUseMode);
    DDX_Text(pDX, IDC_MAX_CHANGES, m_MaxChanges);
    DDV_MinMaxInt(pDX, m_MaxChanges, 0, 20);
    DDX_CBIndex(pDX, IDC_MEMBER_USEMODE, m_MemberUseMode);
    DDX_Text(pDX, IDC_LAN_CODE, m_LANCode);
    DDV_MaxChars(pDX, m_LANCode, 3);
    DDX_Check(pDX, IDC_BACKUP_ON, m_BackupOn);
    DDX_Check(pDX, IDC_MULTI_CASHIER, m_MultiCashier);
    DDX_Check(pDX, IDC_AUTO_ALERT, m_AutoAlert);
}

void CServerSettingPage::EnableTimers() {
    const bool normal =
        static_cast<CComboBox*>(GetDlgItem(IDC_NORMAL_TIMER_TYPE))->GetCurSel() == 0;
    GetDlgItem(IDC_NORMAL_TIMER)->setEnabled(normal);
    GetDlgItem(IDC_SPIN_NORMAL_TIMER)->setEnabled(normal);
    const bool member =
        static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_TIMER_TYPE))->GetCurSel() == 0;
    GetDlgItem(IDC_MEMBER_TIMER)->setEnabled(member);
}

void CServerSettingPage::Store(bool apply) {
    ServerSettingRecord& s = context_.ServerSetting;
    s.PubTitle = m_PubTitle;
    s.AdminPswd = m_AdminPswd;
    if (!apply) s.AttendantPswd = m_AttendantPswd;
    s.MemberAdvPayment.Amount.int64 = m_MemberAdv;
    s.NormalAdvPayment.Amount.int64 = m_NormalAdv;
    s.NormalTimerType = static_cast<std::int16_t>(m_NormalTimerType + 1);
    s.NormalTimer = m_NormalTimer;
    s.RsvMemberSelfCheckOut = m_RsvSelfCheckOut;
    if (apply || context_.GCard.GetAllowAutoLogon() != 0) s.RsvMemberSelfLogon = m_RsvSelfLogon;
    s.LimitTmMemberSelfLogon = m_LimitTmSelfLogon;
    s.LimitTmMemberSelfCheckOut = m_LimitTmSelfCheckOut;
    s.MemberAutoCheckOut = m_MemberAutoCheckOut;
    s.MaxUseModeChanges = static_cast<std::int16_t>(m_MaxChanges);
    s.AllowChangeUseMode = m_AllowChangeUseMode;
    s.MemberUseMode = static_cast<std::int16_t>(m_MemberUseMode + 1);
    s.MultiCashier = m_MultiCashier;
    context_.ClientSetting.AllowChangeUseMode = m_AllowChangeUseMode;
    context_.ClientSetting.MaxUseModeChanges = static_cast<std::int16_t>(m_MaxChanges);
    context_.AutoAlert = m_AutoAlert;
    if (!apply) context_.LANCode = m_LANCode;
    context_.MemberOpenDefault.TimerType = static_cast<std::int16_t>(m_MemberTimerType + 1);
    context_.MemberOpenDefault.Timer = m_MemberTimer;
    WriteLists();
    context_.SaveServerSetting();
}

void CServerSettingPage::WriteLists() {
    profile::ProfileBatch batch;
    batch.WriteString("UserType", "Count", std::to_string(userTypes_->GetItemCount()));
    for (int i = 0; i < userTypes_->GetItemCount(); ++i)
        WriteRecord(batch, "UserType", Key("UserType", i).c_str(),
                    UserTypeItem{userTypes_->GetItemText(i, 0)});
    batch.WriteString("MachineType", "Count", std::to_string(machineTypes_->GetItemCount()));
    for (int i = 0; i < machineTypes_->GetItemCount(); ++i) {
        MachineTypeItem item{machineTypes_->GetItemText(i, 0)};
        item.Code = static_cast<std::int16_t>(std::atoi(machineTypes_->GetItemText(i, 1).c_str()));
        WriteRecord(batch, "MachineType", Key("MachineType", i).c_str(), item);
    }
    for (const TextList& list : texts_) {
        batch.WriteString(list.section, "Count", std::to_string(list.list->count()));
        for (int i = 0; i < list.list->count(); ++i)
            batch.WriteString(list.section, Key(list.section, i),
                              list.list->item(i)->text().toStdString());
    }
    batch.Commit(context_.GetCfgPath().c_str(), true);
}

void CServerSettingPage::OnOK() {
    if (!UpdateData(TRUE)) return;
    Store(false);
    CPropertyPage::OnOK();
}

BOOL CServerSettingPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    Store(true);
    return TRUE;
}

void CServerSettingPage::OnAddUserType() {
    CAddUserTypeDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const CorvalaConfig file(context_.GetCfgPath());
    const int count = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        const auto item = file.ReadRecord<UserTypeItem>("UserType", Key("UserType", i).c_str());
        if (item && item->Name == dialog.m_Name) {
            MessageBox("添加用户类型与已有的用户类型有冲突！");
            return;
        }
    }
    userTypes_->InsertItem(userTypes_->GetItemCount(), dialog.m_Name);
    SetModified();
}

void CServerSettingPage::OnAddMachineType() {
    CAddMachineTypeDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const CorvalaConfig file(context_.GetCfgPath());
    const int count = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        const auto item =
            file.ReadRecord<MachineTypeItem>("MachineType", Key("MachineType", i).c_str());
        if (item && (item->Name == dialog.m_Name || item->Code == dialog.m_Code)) {
            MessageBox("添加机器类型的名称或编码与已有的用户类型有冲突！");
            return;
        }
    }
    const int row = machineTypes_->InsertItem(machineTypes_->GetItemCount(), dialog.m_Name);
    machineTypes_->SetItemText(row, 1, std::to_string(dialog.m_Code));
    SetModified();
}

void CServerSettingPage::OnRemoveType(CListCtrl* list, const char* builtIn) {
    const int row = Selected(list);
    if (row < 0) {
        MessageBox("请先选择删除的项目！");
        return;
    }
    if (row == 0) {
        MessageBox(builtIn);
        return;
    }
    list->DeleteItem(row);
    SetModified();
}

void CServerSettingPage::OnAddText(TextList& list) {
    CAddItemDlg dialog(list.prompt, list.addLimit, this);
    if (dialog.DoModal() != IDOK) return;
    list.list->addItem(QString::fromStdString(dialog.m_Text));
    SetModified();
}

void CServerSettingPage::OnRemoveText(TextList& list) {
    const int row = list.list->currentItem() != nullptr && list.list->currentItem()->isSelected()
                        ? list.list->currentRow()
                        : -1;
    if (row < 0) {
        MessageBox("请先选择删除的项目！");
        return;
    }
    if (list.listId == IDC_DUTY_LIST && list.list->count() == 1) {
        MessageBox("至少必须保留一个班次！");
        return;
    }
    delete list.list->takeItem(row);
    SetModified();
}

void CServerSettingPage::OnBackupClicked() {
    auto* box = static_cast<QCheckBox*>(GetDlgItem(IDC_BACKUP_ON));
    if (!box->isChecked()) {
        context_.BackInfo.Enabled = 0;
        context_.SaveBackInfo();
        frame_.StopBackupTimer();
        return;
    }
    CBackInfoDlg dialog(context_, this);
    if (dialog.DoModal() != IDOK) {
        box->setChecked(false);
        return;
    }
    frame_.StartBackupTimer();
}

void CServerSettingPage::OnChangeBossPswd() {
    CChangeBossPswdDlg dialog(context_, this);
    if (dialog.DoModal() == IDOK) context_.AddEvent(EventOwnerPswd);
}
