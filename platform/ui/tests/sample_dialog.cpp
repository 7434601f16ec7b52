#include "sample_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/data_exchange.h"
#include "ui/spin_button_ctrl.h"

CSampleDlg::CSampleDlg(CWnd* parent) : CDialog(0, parent) {
    QDialog* window = Dialog();
    SetWindowText("会员设置");
    auto* grid = new QGridLayout(window);

    auto* number = new QLineEdit(window);
    ui::SetControlId(number, IDC_NUMBER);
    grid->addWidget(new QLabel("会员编号：", window), 0, 0);
    grid->addWidget(number, 0, 1, 1, 2);

    auto* type = new QComboBox(window);
    type->addItems({"普通用户", "工作人员", "包时间会员"});
    ui::SetControlId(type, IDC_USER_TYPE);
    grid->addWidget(new QLabel("用户类型：", window), 1, 0);
    grid->addWidget(type, 1, 1, 1, 2);

    auto* payment = new QGroupBox("付款方式", window);
    auto* paymentRow = new QHBoxLayout(payment);
    auto* group = new QButtonGroup(window);
    auto* cash = new QRadioButton("现金", payment);
    auto* stored = new QRadioButton("储值金", payment);
    AttachButton(cash, IDC_PAY_CASH);
    AttachButton(stored, IDC_PAY_STORED);
    group->addButton(cash);
    group->addButton(stored);
    paymentRow->addWidget(cash);
    paymentRow->addWidget(stored);
    grid->addWidget(payment, 2, 0, 1, 3);

    auto* minutes = new QLineEdit(window);
    ui::SetControlId(minutes, IDC_MINUTES);
    spin_ = new CSpinButtonCtrl(window);
    ui::SetControlId(spin_, IDC_MINUTES_SPIN);
    spin_->SetBuddy(minutes);
    grid->addWidget(new QLabel("提醒时间(分钟)：", window), 3, 0);
    grid->addWidget(minutes, 3, 1);
    grid->addWidget(spin_, 3, 2);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("确定", window);
    auto* cancel = new QPushButton("取消", window);
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
}

BOOL CSampleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    spin_->SetRange(0, 1440);
    return TRUE;
}

void CSampleDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDV_MaxChars(pDX, m_strNumber, 9);
    DDX_CBIndex(pDX, IDC_USER_TYPE, m_nUserType);
    DDX_Radio(pDX, IDC_PAY_CASH, m_nPayMode);
    DDX_Text(pDX, IDC_MINUTES, m_nMinutes);
    DDV_MinMaxInt(pDX, m_nMinutes, 0, 1440);
}

void CSampleDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strNumber.empty()) {
        MessageBox("会员编号不能为空！", "错误", MB_ICONSTOP);
        GetDlgItem(IDC_NUMBER)->setFocus();
        return;
    }
    if (MessageBox("确定保存这些设置吗？", "询问", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    EndDialog(IDOK);
}
