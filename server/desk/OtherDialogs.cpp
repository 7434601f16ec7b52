#include "OtherDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iostream>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {

constexpr std::int16_t kOtherIncome = 7;

}  // namespace

COtherChargeDlg::COtherChargeDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_OTHER_CHARGE, parent), context_(context) {
    SetWindowText("收取杂费");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("杂费", Dialog());
    auto* grid = new QGridLayout(group);
    items_ = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(items_, IDC_OTHER_ITEM);
    auto* amount = new QLineEdit(group);
    ui::SetControlId(amount, IDC_OTHER_AMOUNT);
    grid->addWidget(new QLabel("项目：", group), 0, 0);
    grid->addWidget(items_, 0, 1);
    grid->addWidget(new QLabel("金额：", group), 1, 0);
    grid->addWidget(amount, 1, 1);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL COtherChargeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& item : ReadCfgList(context_, "OtherCharge", "OtherCharge"))
        items_->AddString(item);
    items_->LimitText(29);
    items_->SetCurSel(0);
    UpdateData(FALSE);
    items_->setFocus();
    return FALSE;
}

void COtherChargeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_OTHER_AMOUNT, m_cyAmount);
}

void COtherChargeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const auto& duty = context_.CurDuty;
    const DATE now = timekeeping::NowDate();
    m_strItem = items_->currentText().toStdString();
    try {
        CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
            .Add(duty.GetPubTitle(), now, duty.GetDutyDate(), duty.GetDutyID(), kOtherIncome, "",
                 m_strItem, CY{m_cyAmount}, CY{m_cyAmount}, context_.ConnBusiness.get());
    } catch (const com::ComError& error) {
        // Nothing was booked; the operator may try again or give up.
        std::cerr << "Corvala: the other charge was not booked (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
        AfxMessageBox("操作失败，杂费没有记入！", MB_OK | MB_ICONSTOP);
        return;
    }
    AfxMessageBox("操作成功！");
    EndDialog(IDOK);
}

CCleanFileDlg::CCleanFileDlg(CWnd* parent) : CDialog(IDD_CLEAN_FILE, parent) {
    SetWindowText("清理文件");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("请选择清理文件类型", Dialog());
    auto* column = new QVBoxLayout(group);
    auto* temp = new QCheckBox("临时文件夹中的文件", group);
    auto* history = new QCheckBox("IE历史记录", group);
    AttachButton(temp, IDC_CLEAN_TEMP);
    AttachButton(history, IDC_CLEAN_HISTORY);
    column->addWidget(temp);
    column->addWidget(history);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CCleanFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<QCheckBox*>(GetDlgItem(IDC_CLEAN_TEMP))->setChecked(true);
    static_cast<QCheckBox*>(GetDlgItem(IDC_CLEAN_HISTORY))->setChecked(true);
    return TRUE;
}

void CCleanFileDlg::OnOK() {
    m_nChoice = 0;
    if (static_cast<QCheckBox*>(GetDlgItem(IDC_CLEAN_HISTORY))->isChecked()) m_nChoice |= 1;
    if (static_cast<QCheckBox*>(GetDlgItem(IDC_CLEAN_TEMP))->isChecked()) m_nChoice |= 2;
    EndDialog(IDOK);
}
