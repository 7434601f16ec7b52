#include "ItemDialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "ui/data_exchange.h"

using price_ui::Edit;
using price_ui::OkCancelRow;

namespace {

QLineEdit* LabelledEdit(CDialog& dialog, QGridLayout* grid, int row, const char* label, int id,
                        QWidget* parent) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    QLineEdit* edit = Edit(dialog, id, parent);
    grid->addWidget(edit, row, 1);
    return edit;
}

void FocusOn(CDialog& dialog, int id) {
    if (QWidget* edit = dialog.GetDlgItem(id)) edit->setFocus();
}

}  // namespace

CAddUserTypeDlg::CAddUserTypeDlg(CWnd* parent) : CDialog(IDD_ADD_USER_TYPE, parent) {
    SetWindowText("添加新用户类型");
    auto* layout = new QVBoxLayout(Dialog());
    auto* grid = new QGridLayout;
    LabelledEdit(*this, grid, 0, "类型名称：", IDC_ITEM_NAME, Dialog());
    layout->addLayout(grid);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddUserTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FocusOn(*this, IDC_ITEM_NAME);
    return FALSE;
}

void CAddUserTypeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ITEM_NAME, m_Name);
    DDV_MaxChars(pDX, m_Name, 16);
}

CAddMachineTypeDlg::CAddMachineTypeDlg(CWnd* parent) : CDialog(IDD_ADD_MACHINE_TYPE, parent) {
    SetWindowText("添加新机器类型");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("新类型参数", Dialog());
    auto* grid = new QGridLayout(group);
    LabelledEdit(*this, grid, 0, "类型名称：", IDC_ITEM_NAME, group);
    LabelledEdit(*this, grid, 1, "编码：", IDC_ITEM_CODE, group);
    layout->addWidget(group);
    layout->addWidget(new QLabel("提示：编码为数字，不同机器类型将对应不同的收费标准。", Dialog()));
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddMachineTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FocusOn(*this, IDC_ITEM_NAME);
    return FALSE;
}

void CAddMachineTypeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ITEM_NAME, m_Name);
    DDV_MaxChars(pDX, m_Name, 16);
    DDX_Text(pDX, IDC_ITEM_CODE, m_Code);
    DDV_MinMaxInt(pDX, m_Code, 0, 20);
}

CAddItemDlg::CAddItemDlg(std::string prompt, int maxLength, CWnd* parent)
    : CDialog(IDD_ADD_ITEM, parent), prompt_(std::move(prompt)), maxLength_(maxLength) {
    SetWindowText("添加");
    auto* layout = new QVBoxLayout(Dialog());
    auto* promptLabel = new QLabel(Dialog());
    ui::SetControlId(promptLabel, IDC_ITEM_PROMPT);
    layout->addWidget(promptLabel);
    layout->addWidget(Edit(*this, IDC_ITEM_TEXT, Dialog()));
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ITEM_PROMPT, prompt_);
    FocusOn(*this, IDC_ITEM_TEXT);
    return FALSE;
}

void CAddItemDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ITEM_TEXT, m_Text);
    DDV_MaxChars(pDX, m_Text, maxLength_);
}

CRsvLargressDlg::CRsvLargressDlg(CWnd* parent) : CDialog(IDD_RSV_LARGRESS, parent) {
    SetWindowText("会员充值赠送设置");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("赠送条目", Dialog());
    auto* grid = new QGridLayout(group);
    LabelledEdit(*this, grid, 0, "实际充值：", IDC_RSV_AMOUNT, group);
    LabelledEdit(*this, grid, 1, "赠送金额：", IDC_RSV_LARGRESS, group);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CRsvLargressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FocusOn(*this, IDC_RSV_AMOUNT);
    return FALSE;
}

void CRsvLargressDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_RSV_AMOUNT, m_Amount);
    DDX_Currency(pDX, IDC_RSV_LARGRESS, m_Largress);
}

CBackInfoDlg::CBackInfoDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_BACK_INFO, parent), context_(context) {
    SetWindowText("设置实时备份参数");
    auto* layout = new QVBoxLayout(Dialog());
    auto* grid = new QGridLayout;
    QLineEdit* period =
        LabelledEdit(*this, grid, 0, "备份周期(分钟)：", IDC_BACKUP_PERIOD, Dialog());
    grid->addWidget(price_ui::Spin(*this, IDC_SPIN_BACKUP_PERIOD, period, 2, 120, Dialog()), 0, 2);
    LabelledEdit(*this, grid, 1, "备份目录：(例：\\\\machine\\Corvala)", IDC_BACKUP_FOLDER,
                 Dialog());
    layout->addLayout(grid);
    layout->addWidget(new QLabel("注意：必须填写网络上的共享目录路径。", Dialog()));
    layout->addLayout(OkCancelRow(*this));
}

BOOL CBackInfoDlg::OnInitDialog() {
    m_Period = context_.BackInfo.BackupPeriod == 0 ? 5 : context_.BackInfo.BackupPeriod;
    m_Folder = context_.BackInfo.BackupFolder;
    CDialog::OnInitDialog();
    FocusOn(*this, IDC_BACKUP_PERIOD);
    return FALSE;
}

void CBackInfoDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BACKUP_PERIOD, m_Period);
    DDV_MinMaxInt(pDX, m_Period, 2, 120);
    DDX_Text(pDX, IDC_BACKUP_FOLDER, m_Folder);
    DDV_MaxChars(pDX, m_Folder, 254);
}

void CBackInfoDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    context_.BackInfo.Enabled = 1;
    context_.BackInfo.BackupPeriod = m_Period;
    context_.BackInfo.BackupFolder = m_Folder;
    context_.SaveBackInfo();
    EndDialog(IDOK);
}

CChangeBossPswdDlg::CChangeBossPswdDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_CHANGE_BOSS_PSWD, parent), context_(context) {
    SetWindowText("更改老板口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* prompt = new QLabel(Dialog());
    ui::SetControlId(prompt, IDC_BOSS_PROMPT);
    layout->addWidget(prompt);
    QLineEdit* edit = Edit(*this, IDC_BOSS_PSWD, Dialog());
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CChangeBossPswdDlg::OnInitDialog() {
    step_ = 1;
    newPswd_.clear();
    m_Entry.clear();
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_BOSS_PROMPT, "请输入原老板口令：");
    FocusOn(*this, IDC_BOSS_PSWD);
    return FALSE;
}

void CChangeBossPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BOSS_PSWD, m_Entry);
    DDV_MaxChars(pDX, m_Entry, 10);
}

void CChangeBossPswdDlg::Refuse(const std::string& text) {
    MessageBox(text);
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(IDC_BOSS_PSWD));
    edit->selectAll();
    edit->setFocus();
}

void CChangeBossPswdDlg::NextStep(const char* prompt) {
    m_Entry.clear();
    SetDlgItemText(IDC_BOSS_PSWD, "");
    SetDlgItemText(IDC_BOSS_PROMPT, prompt);
    ++step_;
    FocusOn(*this, IDC_BOSS_PSWD);
}

void CChangeBossPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const std::string entry = m_Entry;
    switch (step_) {
        case 1:
            if (entry != context_.ServerSetting.OwnerPswd) return Refuse("对不起，口令不正确！");
            NextStep("请输入新的老板口令：");
            return;
        case 2:
            newPswd_ = entry;
            NextStep("请再次输入新的老板口令：");
            return;
        default:
            if (entry != newPswd_) return Refuse("对不起，验证没有通过！");
            MessageBox("口令修改成功！");
            context_.ServerSetting.OwnerPswd = newPswd_;
            context_.SaveServerSetting();
            EndDialog(IDOK);
    }
}
