#include "CAdvSettingPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "CLimitTmMachineList.h"
#include "CServerContext.h"
#include "ItemDialogs.h"
#include "PriceDialogParts.h"
#include "common_members/CRsvLargressList.h"
#include "common_settings/CorvalaConfig.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/list_ctrl.h"

using namespace price_ui;

namespace {

QLineEdit* Row(CDialog& page, QGridLayout* grid, int row, const char* label, int id,
               QWidget* parent, int column = 0) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, column);
    QLineEdit* edit = Edit(page, id, parent);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

QLineEdit* DigitsRow(CDialog& page, QGridLayout* grid, int row, const char* label, int id,
                     QWidget* parent) {
    QLineEdit* edit = Row(page, grid, row, label, id, parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

// Seconds of the day of a DATE.
long SecondOfDay(DATE value) {
    const double fraction = value - std::floor(value);
    return std::lround(fraction * 86400.0) % 86400;
}

}  // namespace

std::vector<std::string> StoredUserTypes(const std::string& cfgPath) {
    const CorvalaConfig file(cfgPath);
    std::vector<std::string> names;
    const int count = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < count; ++i)
        if (auto item =
                file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str()))
            names.push_back(item->Name);
    return names;
}

CAddMemberLevelDlg::CAddMemberLevelDlg(std::string cfgPath, CWnd* parent)
    : CDialog(IDD_ADD_MEMBER_LEVEL, parent), cfgPath_(std::move(cfgPath)) {
    SetWindowText("添加会员等级");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("会员等级", Dialog());
    auto* grid = new QGridLayout(group);
    Row(*this, grid, 0, "等级名称：", IDC_NEW_LEVEL_NAME, group);
    DigitsRow(*this, grid, 1, "起始积点：", IDC_NEW_FIRST_DOT, group);
    DigitsRow(*this, grid, 2, "截止积点：", IDC_NEW_LAST_DOT, group);
    Row(*this, grid, 3, "折扣率(%)：", IDC_NEW_DISCOUNT, group);
    DigitsRow(*this, grid, 4, "免费使用的点数：", IDC_NEW_FREE_DOT, group);
    grid->addWidget(new QLabel("适用的会员类型：", group), 5, 0);
    auto* types = new CComboBox(group, CBS_DROPDOWN | CBS_SORT);
    ui::SetControlId(types, IDC_NEW_MEMBER_TYPE);
    grid->addWidget(types, 5, 1);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddMemberLevelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_MEMBER_TYPE));
    for (const std::string& name : StoredUserTypes(cfgPath_)) types->AddString(name);
    types->SetCurSel(0);
    GetDlgItem(IDC_NEW_LEVEL_NAME)->setFocus();
    return FALSE;
}

void CAddMemberLevelDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEW_LEVEL_NAME, m_Name);
    DDV_MaxChars(pDX, m_Name, 30);
    DDX_Text(pDX, IDC_NEW_FIRST_DOT, m_First);
    DDX_Text(pDX, IDC_NEW_LAST_DOT, m_Last);
    DDX_Text(pDX, IDC_NEW_DISCOUNT, m_Discount);
    DDV_MinMaxInt(pDX, m_Discount, 0, 100);
    DDX_Text(pDX, IDC_NEW_FREE_DOT, m_Free);
    DDX_CBString(pDX, IDC_NEW_MEMBER_TYPE, m_MemberType);
    DDV_MaxChars(pDX, m_MemberType, 32);
}

void CAddMemberLevelDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_Name.empty()) {
        MessageBox("必须填写会员等级名称！");
        return;
    }
    m_Rate = MemberDotRate{};
    m_Rate.Name = m_Name;
    m_Rate.MemberType = m_MemberType;
    m_Rate.FirstDot = m_First;
    m_Rate.LastDot = m_Last;
    m_Rate.Discount = static_cast<std::int16_t>(m_Discount);
    m_Rate.FreeDot = m_Free;
    EndDialog(IDOK);
}

CAdvSettingPage::CAdvSettingPage(CServerContext& context, SettingsFrame frame)
    : CPropertyPage(IDD_ADV_SETTING, "高级设置"), context_(context), frame_(std::move(frame)) {
    QWidget* w = Dialog();
    auto* layout = new QGridLayout(w);

    auto* fixed = new QGroupBox("包时段消费限制", w);
    auto* fixedGrid = new QGridLayout(fixed);
    fixedGrid->addWidget(new QLabel("支付(元)", fixed), 0, 0);
    Row(*this, fixedGrid, 1, "最少：", IDC_LEAST_PAYMENT, fixed);
    Row(*this, fixedGrid, 2, "最多：", IDC_GREATEST_PAYMENT, fixed);
    Row(*this, fixedGrid, 3, "最大时段时间(分钟)：", IDC_GREATEST_PERIOD, fixed);
    const std::pair<int, const char*> times[] = {{IDC_START_FROM, "开始时间 上限："},
                                                 {IDC_START_TO, "开始时间 下限："},
                                                 {IDC_END_FROM, "结束时间 上限："},
                                                 {IDC_END_TO, "结束时间 下限："}};
    for (int i = 0; i < 4; ++i) {
        fixedGrid->addWidget(new QLabel(QString::fromUtf8(times[i].second), fixed), 4 + i, 0);
        times_[i] = new CDateTimeCtrl(fixed);
        times_[i]->SetFormat("HH:mm:ss");
        ui::SetControlId(times_[i], times[i].first);
        fixedGrid->addWidget(times_[i], 4 + i, 1);
    }
    layout->addWidget(fixed, 0, 0);

    auto* dots = new QGroupBox("会员积点制", w);
    auto* dotGrid = new QGridLayout(dots);
    Row(*this, dotGrid, 0, "积‘1’点的金额(元)：", IDC_AMOUNT_PER_DOT, dots);
    auto* topUp = new QRadioButton("充值时累加", dots);
    AttachButton(topUp, IDC_MODE_TOPUP);
    auto* consumption = new QRadioButton("消费后累加", dots);
    AttachButton(consumption, IDC_MODE_CONSUMPTION);
    dotGrid->addWidget(topUp, 1, 0);
    dotGrid->addWidget(consumption, 1, 1);
    dotGrid->addWidget(Check(*this, IDC_RECOMPUTE, "每次充值时重新计算积点", dots), 2, 0, 1, 2);
    dotGrid->addWidget(new QLabel("注意：“充值时累加积点”方式下免费点数无效！", dots), 3, 0, 1, 2);
    layout->addWidget(dots, 0, 1);

    auto* levelGroup = new QGroupBox("积点等级设置", w);
    auto* levelGrid = new QGridLayout(levelGroup);
    levels_ = List(*this, IDC_LEVEL_LIST, levelGroup);
    levels_->ModifyStyle(0, LVS_NOCOLUMNHEADER | LVS_SINGLESEL);
    levelGrid->addWidget(levels_, 0, 0, 6, 1);
    levelGrid->addWidget(Button(*this, IDC_ADD_LEVEL, "+", levelGroup), 6, 0);
    levelGrid->addWidget(Button(*this, IDC_REMOVE_LEVEL, "-", levelGroup), 7, 0);
    auto* levelFields = new QGridLayout;
    Row(*this, levelFields, 0, "等级名称：", IDC_LEVEL_NAME, levelGroup)->setReadOnly(true);
    DigitsRow(*this, levelFields, 1, "起始积点：", IDC_FIRST_DOT, levelGroup);
    DigitsRow(*this, levelFields, 2, "截止积点：", IDC_LAST_DOT, levelGroup);
    Row(*this, levelFields, 3, "折扣率(%)：", IDC_DISCOUNT, levelGroup);
    DigitsRow(*this, levelFields, 4, "免费使用的点数：", IDC_FREE_DOT, levelGroup);
    levelFields->addWidget(new QLabel("适用的会员类型：", levelGroup), 5, 0);
    memberTypes_ = new CComboBox(levelGroup);
    ui::SetControlId(memberTypes_, IDC_LEVEL_MEMBER_TYPE);
    levelFields->addWidget(memberTypes_, 5, 1);
    levelGrid->addLayout(levelFields, 0, 1, 8, 1);
    layout->addWidget(levelGroup, 1, 0, 1, 2);

    auto* other = new QGroupBox("其他", w);
    auto* otherGrid = new QGridLayout(other);
    const std::pair<int, const char*> checks[] = {
        {IDC_AUTO_PAY, "普通用户定时到后自动结帐"},
        {IDC_CHANGE_FACT_PAY, "结帐时允许修改现金实收款"},
        {IDC_DISABLE_CHANGE_TIME, "禁止修改系统时间"},
        {IDC_CHECK_MEMBER_KEY, "允许管理人员查看会员口令"},
        {IDC_MUST_REG, "开户时必须登记身份"},
        {IDC_ALLOW_RSV_TO_CASH, "是否允许会员提取现金"}};
    int r = 0;
    for (const auto& [id, text] : checks)
        otherGrid->addWidget(Check(*this, id, text, other), r++, 0, 1, 2);
    Row(*this, otherGrid, r++, "交接班口令：", IDC_HAND_OVER_PSWD, other)
        ->setEchoMode(QLineEdit::Password);
    Row(*this, otherGrid, r++, "查看本班数据口令：", IDC_VIEW_DUTY_PSWD, other)
        ->setEchoMode(QLineEdit::Password);
    Row(*this, otherGrid, r++, "金额不足时提醒(元)：", IDC_MEMBER_LEST_MONEY, other);
    Row(*this, otherGrid, r++, "定时快到时提醒(分钟)：", IDC_LEST_TIME, other);
    Row(*this, otherGrid, r++, "刷卡时提醒充值的金额：", IDC_REMAIND_ADD_RSV, other);
    Row(*this, otherGrid, r++, "客户机空闲后关机(分钟)：", IDC_AUTO_CLOSE_TM, other);
    Edit(*this, IDC_MEMBER_MGR_PSWD, other)->hide();
    Edit(*this, IDC_REFRESH_TM, other)->hide();
    layout->addWidget(other, 0, 2, 2, 1);

    auto* bonus = new QGroupBox("会员充值赠送金额设置", w);
    auto* bonusBox = new QVBoxLayout(bonus);
    largress_ = List(*this, IDC_LARGRESS_LIST, bonus);
    largress_->SetSingleSelection(true);
    bonusBox->addWidget(largress_);
    auto* bonusButtons = new QHBoxLayout;
    bonusButtons->addWidget(Button(*this, IDC_ADD_LARGRESS, "+", bonus));
    bonusButtons->addWidget(Button(*this, IDC_REMOVE_LARGRESS, "-", bonus));
    bonusBox->addLayout(bonusButtons);
    layout->addWidget(bonus, 2, 0);

    auto* limit = new QGroupBox("允许包时间会员登录的机器类型", w);
    auto* limitBox = new QVBoxLayout(limit);
    machines_ = List(*this, IDC_LIMITTM_MACHINES, limit);
    limitBox->addWidget(machines_);
    layout->addWidget(limit, 2, 1);
}

BOOL CAdvSettingPage::OnInitDialog() {
    largress_->InsertColumn(0, "实际充值", LVCFMT_LEFT, 105);
    largress_->InsertColumn(1, "赠送金额", LVCFMT_LEFT, 105);
    largress_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    levels_->InsertColumn(0, "", LVCFMT_LEFT, 120);

    const FixedTmLimitRecord& limit = context_.FixedTmLimit;
    m_LeastPayment = limit.LeastPayment.int64;
    m_GreatestPayment = limit.GreatestPayment.int64;
    m_GreatestPeriod = limit.GreatestPeriod;
    const DATE windows[] = {limit.StartFrom, limit.StartTo, limit.EndFrom, limit.EndTo};
    for (int i = 0; i < 4; ++i) times_[i]->SetTime(windows[i]);

    CMemberDotRule& rule = frame_.MemberDotRule;
    m_AmountPerDot = rule.AmountPerDot.int64;
    m_Recompute = rule.RecomputeFlag != 0 ? 1 : 0;

    for (const std::string& name : StoredUserTypes(context_.GetCfgPath()))
        if (name != "普通用户") memberTypes_->AddString(name);
    memberTypes_->SetCurSel(0);

    context_.DisableChangeTime = GetPrivateProfileInt("ServerSetting", "DisableChangeTime", 0,
                                                      context_.GetCfgPath().c_str());
    for (const MemberDotRate& rate : rule.Rates())
        levels_->InsertItem(levels_->GetItemCount(), rate.Name);
    for (const RsvLargressItem& item : frame_.RsvLargressList.Items()) {
        const int row = largress_->InsertItem(largress_->GetItemCount(), MoneyText(item.Rsv));
        largress_->SetItemText(row, 1, MoneyText(item.Largress));
    }
    machines_->SetExtendedStyle(LVS_EX_CHECKBOXES);
    machines_->InsertColumn(0, "名称", LVCFMT_LEFT, 150);
    machines_->ModifyStyle(0, LVS_NOCOLUMNHEADER);
    const CorvalaConfig file(context_.GetCfgPath());
    const int machineCount = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < machineCount; ++i)
        if (auto item = file.ReadRecord<MachineTypeItem>(
                "MachineType", ("MachineType" + std::to_string(i)).c_str())) {
            const int row = machines_->InsertItem(machines_->GetItemCount(), item->Name);
            machines_->SetCheck(row, frame_.LimitTmMachineList.IsAllowed(item->Name) == 1);
        }

    m_AutoPay = context_.AutoPay;
    m_ChangeFactPay = context_.ChangeFactPay;
    m_DisableChangeTime = context_.DisableChangeTime;
    m_CheckMemberKey = context_.CheckMemberKey;
    m_MustReg = context_.MustReg;
    m_AllowRsvToCash = context_.AllowRsvToCash;
    m_HandOverPswd = context_.AdvDuty.HandOverPswd;
    m_ViewDutyPswd = context_.AdvDuty.ViewDutyPswd;
    m_MemberMgrPswd = context_.AdvDuty.MemberMgrPswd;
    m_RefreshTm = context_.RefreshTm;
    m_MemberLestMoney = context_.MemberLestMoney.int64;
    m_LestTime = context_.LestTime;
    m_RemaindAddRsv = context_.RemaindAddRsv.int64;
    m_AutoCloseTm = context_.AutoCloseTm;

    CPropertyPage::OnInitDialog();

    if (rule.Mode == CMemberDotRule::kModeAtTopUp) {
        static_cast<QRadioButton*>(GetDlgItem(IDC_MODE_TOPUP))->setChecked(true);
        GetDlgItem(IDC_RECOMPUTE)->setEnabled(true);
        GetDlgItem(IDC_FREE_DOT)->setEnabled(false);
    } else {
        static_cast<QRadioButton*>(GetDlgItem(IDC_MODE_CONSUMPTION))->setChecked(true);
        if (rule.Mode == CMemberDotRule::kModeAfterConsumption) {
            GetDlgItem(IDC_RECOMPUTE)->setEnabled(false);
            GetDlgItem(IDC_FREE_DOT)->setEnabled(true);
        }
    }
    if (!rule.Rates().empty()) ShowLevel(rule.Rates().front());

    auto mark = [this] { SetModified(); };
    for (int id : {IDC_LEAST_PAYMENT, IDC_GREATEST_PAYMENT, IDC_GREATEST_PERIOD, IDC_AMOUNT_PER_DOT,
                   IDC_HAND_OVER_PSWD, IDC_VIEW_DUTY_PSWD, IDC_MEMBER_LEST_MONEY, IDC_REFRESH_TM,
                   IDC_REMAIND_ADD_RSV})
        OnControlNotify(EN_CHANGE, static_cast<UINT>(id), mark);
    for (int id : {IDC_RECOMPUTE, IDC_AUTO_PAY, IDC_CHANGE_FACT_PAY, IDC_DISABLE_CHANGE_TIME,
                   IDC_CHECK_MEMBER_KEY, IDC_MUST_REG, IDC_ALLOW_RSV_TO_CASH})
        OnCommandId(static_cast<UINT>(id), mark);
    for (CDateTimeCtrl* picker : times_)
        QObject::connect(picker, &QDateTimeEdit::timeChanged, picker, [this] {
            if (!IsModified()) SetModified();
        });
    machines_->onCheckChanged = [this](int) { SetModified(); };
    machines_->onClick = [this](int) { SetModified(); };
    OnCommandId(IDC_MODE_TOPUP, [this] { SetMode(true); });
    OnCommandId(IDC_MODE_CONSUMPTION, [this] { SetMode(false); });
    for (int id : {IDC_FIRST_DOT, IDC_LAST_DOT, IDC_DISCOUNT, IDC_FREE_DOT})
        OnControlNotify(EN_CHANGE, static_cast<UINT>(id), [this, id] { OnLevelEdit(id); });
    OnControlNotify(CBN_SELCHANGE, IDC_LEVEL_MEMBER_TYPE, [this] { OnLevelMemberType(); });
    levels_->onClick = [this](int row) {
        if (const MemberDotRate* rate = frame_.MemberDotRule.GetRate(levels_->GetItemText(row, 0)))
            ShowLevel(*rate);
    };
    OnCommandId(IDC_ADD_LEVEL, [this] { OnAddLevel(); });
    OnCommandId(IDC_REMOVE_LEVEL, [this] { OnRemoveLevel(); });
    OnCommandId(IDC_ADD_LARGRESS, [this] { OnAddLargress(); });
    OnCommandId(IDC_REMOVE_LARGRESS, [this] { OnRemoveLargress(); });
    GetDlgItem(IDC_LEAST_PAYMENT)->setFocus();
    return FALSE;
}

void CAdvSettingPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_LEAST_PAYMENT, m_LeastPayment);
    DDX_Currency(pDX, IDC_GREATEST_PAYMENT, m_GreatestPayment);
    DDX_Text(pDX, IDC_GREATEST_PERIOD, m_GreatestPeriod);
    DDV_MinMaxInt(pDX, m_GreatestPeriod, 0, 5000);
    DDX_Currency(pDX, IDC_AMOUNT_PER_DOT, m_AmountPerDot);
    DDX_Check(pDX, IDC_RECOMPUTE, m_Recompute);
    DDX_Text(pDX, IDC_FIRST_DOT, m_FirstDot);
    DDX_Text(pDX, IDC_LAST_DOT, m_LastDot);
    DDX_Text(pDX, IDC_DISCOUNT, m_Discount);
    DDV_MinMaxInt(pDX, m_Discount, 0, 100);
    DDX_Text(pDX, IDC_FREE_DOT, m_FreeDot);
    DDX_Check(pDX, IDC_AUTO_PAY, m_AutoPay);
    DDX_Check(pDX, IDC_CHANGE_FACT_PAY, m_ChangeFactPay);
    DDX_Check(pDX, IDC_DISABLE_CHANGE_TIME, m_DisableChangeTime);
    DDX_Check(pDX, IDC_CHECK_MEMBER_KEY, m_CheckMemberKey);
    DDX_Check(pDX, IDC_MUST_REG, m_MustReg);
    DDX_Check(pDX, IDC_ALLOW_RSV_TO_CASH, m_AllowRsvToCash);
    DDX_Text(pDX, IDC_HAND_OVER_PSWD, m_HandOverPswd);
    DDV_MaxChars(pDX, m_HandOverPswd, 10);
    DDX_Text(pDX, IDC_VIEW_DUTY_PSWD, m_ViewDutyPswd);
    DDV_MaxChars(pDX, m_ViewDutyPswd, 10);
    DDX_Text(pDX, IDC_MEMBER_MGR_PSWD, m_MemberMgrPswd);
    DDV_MaxChars(pDX, m_MemberMgrPswd, 10);
    DDX_Text(pDX, IDC_REFRESH_TM, m_RefreshTm);
    DDV_MinMaxInt(pDX, m_RefreshTm, 0, 30);
    DDX_Currency(pDX, IDC_MEMBER_LEST_MONEY, m_MemberLestMoney);
    DDX_Text(pDX, IDC_LEST_TIME, m_LestTime);
    DDV_MinMaxInt(pDX, m_LestTime, 0, 6000);
    DDX_Currency(pDX, IDC_REMAIND_ADD_RSV, m_RemaindAddRsv);
    DDX_Text(pDX, IDC_AUTO_CLOSE_TM, m_AutoCloseTm);
    DDV_MinMaxInt(pDX, m_AutoCloseTm, 0, 600);
}

void CAdvSettingPage::ShowLevel(const MemberDotRate& rate) {
    m_FirstDot = rate.FirstDot;
    m_LastDot = rate.LastDot;
    m_Discount = rate.Discount;
    m_FreeDot = rate.FreeDot;
    SetDlgItemText(IDC_LEVEL_NAME, rate.Name);
    SetDlgItemText(IDC_FIRST_DOT, std::to_string(rate.FirstDot));
    SetDlgItemText(IDC_LAST_DOT, std::to_string(rate.LastDot));
    SetDlgItemText(IDC_DISCOUNT, std::to_string(rate.Discount));
    SetDlgItemText(IDC_FREE_DOT, std::to_string(rate.FreeDot));
    memberTypes_->SelectString(-1, rate.MemberType);
}

// The first level of the name shown, which the page edits.
static MemberDotRate* ShownRate(CMemberDotRule& rule, const std::string& name) {
    return const_cast<MemberDotRate*>(rule.GetRate(name));
}

void CAdvSettingPage::OnLevelEdit(int id) {
    if (!UpdateData(TRUE)) return;
    SetModified();
    MemberDotRate* rate = ShownRate(frame_.MemberDotRule, GetDlgItemText(IDC_LEVEL_NAME));
    if (rate == nullptr) return;
    switch (id) {
        case IDC_FIRST_DOT:
            rate->FirstDot = m_FirstDot;
            break;
        case IDC_LAST_DOT:
            rate->LastDot = m_LastDot;
            break;
        case IDC_DISCOUNT:
            rate->Discount = static_cast<std::int16_t>(m_Discount);
            break;
        default:
            rate->FreeDot = m_FreeDot;
    }
}

void CAdvSettingPage::OnLevelMemberType() {
    if (!UpdateData(TRUE)) return;
    SetModified();
    if (MemberDotRate* rate = ShownRate(frame_.MemberDotRule, GetDlgItemText(IDC_LEVEL_NAME)))
        rate->MemberType = memberTypes_->GetLBText(memberTypes_->GetCurSel());
}

void CAdvSettingPage::SetMode(bool atTopUp) {
    SetModified();
    GetDlgItem(IDC_RECOMPUTE)->setEnabled(atTopUp);
    GetDlgItem(IDC_FREE_DOT)->setEnabled(!atTopUp);
}

void CAdvSettingPage::OnAddLevel() {
    CAddMemberLevelDlg dialog(context_.GetCfgPath(), this);
    if (dialog.DoModal() != IDOK) return;
    frame_.MemberDotRule.AddRate(dialog.m_Rate);
    levels_->InsertItem(levels_->GetItemCount(), dialog.m_Rate.Name);
    ShowLevel(dialog.m_Rate);
    SetModified();
}

void CAdvSettingPage::OnRemoveLevel() {
    const int row = levels_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox("请先选择删除的项目！");
        return;
    }
    frame_.MemberDotRule.RemoveRate(levels_->GetItemText(row, 0));
    levels_->DeleteItem(row);
    SetModified();
    if (!frame_.MemberDotRule.Rates().empty()) ShowLevel(frame_.MemberDotRule.Rates().front());
}

void CAdvSettingPage::OnAddLargress() {
    CRsvLargressDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    RsvLargressItem item;
    item.Rsv.int64 = dialog.m_Amount;
    item.Largress.int64 = dialog.m_Largress;
    frame_.RsvLargressList.Add(item);
    const int row = largress_->InsertItem(largress_->GetItemCount(), MoneyText(item.Rsv));
    largress_->SetItemText(row, 1, MoneyText(item.Largress));
    SetModified();
}

void CAdvSettingPage::OnRemoveLargress() {
    const int row = largress_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox("请先选择删除的项目！");
        return;
    }
    if (const auto amount = ParseMoneyText(largress_->GetItemText(row, 0)))
        frame_.RsvLargressList.Remove(*amount);
    largress_->DeleteItem(row);
    SetModified();
}

void CAdvSettingPage::Store(bool apply) {
    FixedTmLimitRecord& limit = context_.FixedTmLimit;
    limit.LeastPayment.int64 = m_LeastPayment;
    limit.GreatestPayment.int64 = m_GreatestPayment;
    DATE* windows[] = {&limit.StartFrom, &limit.StartTo, &limit.EndFrom, &limit.EndTo};
    for (int i = 0; i < 4; ++i) {
        DATE shown = 0.0;
        // A window the operator left as it was keeps its stored value to the last bit.
        if (times_[i]->GetTime(shown) && SecondOfDay(shown) != SecondOfDay(*windows[i]))
            *windows[i] = shown - std::floor(shown);
    }
    limit.GreatestPeriod = m_GreatestPeriod;
    context_.AutoPay = m_AutoPay;
    context_.ChangeFactPay = m_ChangeFactPay;
    context_.DisableChangeTime = m_DisableChangeTime;
    context_.CheckMemberKey = m_CheckMemberKey;
    context_.AdvDuty.ViewDutyPswd = m_ViewDutyPswd;
    context_.AdvDuty.HandOverPswd = m_HandOverPswd;
    if (!apply) context_.AdvDuty.MemberMgrPswd = m_MemberMgrPswd;
    context_.MemberLestMoney.int64 = m_MemberLestMoney;
    context_.RemaindAddRsv.int64 = m_RemaindAddRsv;
    if (context_.GCard.GetIsGCard() == 0) context_.MustReg = m_MustReg;
    context_.AllowRsvToCash = m_AllowRsvToCash;
    context_.RefreshTm = m_RefreshTm;
    context_.LestTime = m_LestTime;
    context_.AutoCloseTm = static_cast<std::int16_t>(m_AutoCloseTm);
    context_.SaveAdvSetting();

    CMemberDotRule& rule = frame_.MemberDotRule;
    rule.AmountPerDot.int64 = m_AmountPerDot;
    rule.Mode = static_cast<QRadioButton*>(GetDlgItem(IDC_MODE_TOPUP))->isChecked()
                    ? CMemberDotRule::kModeAtTopUp
                    : CMemberDotRule::kModeAfterConsumption;
    rule.RecomputeFlag = m_Recompute;
    rule.Save();
    frame_.RsvLargressList.Save();
    CLimitTmMachineList& machines = frame_.LimitTmMachineList;
    machines.RemoveAll();
    for (int i = 0; i < machines_->GetItemCount(); ++i)
        if (machines_->GetCheck(i)) machines.Add(machines_->GetItemText(i, 0));
    machines.Save();
}

void CAdvSettingPage::OnOK() {
    if (!UpdateData(TRUE)) return;
    Store(false);
    CPropertyPage::OnOK();
}

BOOL CAdvSettingPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    Store(true);
    return TRUE;
}
