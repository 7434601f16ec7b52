/*
 * Builds the discount form in code, fills its combo from corvala.cfg and accepts OK only when the
 * values validate and the database has no discount for that user type. The constructor gives the
 * controls the ids by which the other methods find them again. OnOK first has DoDataExchange copy
 * the controls into the two public members, then queries through theHolder's connection, so the
 * holder must be open before the dialog runs. The caller reads the members after IDOK.
 */
#include "CAddDiscountDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "common_binding/Binding.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/spin_button_ctrl.h"

namespace {

// Limits the typing in the combo and is checked again in DoDataExchange.
constexpr int kUserTypeBytes = 16;

}  // namespace

CAddDiscountDlg::CAddDiscountDlg(CWnd* parent) : CDialog(IDD_ADD_DISCOUNT, parent) {
    SetWindowText("添加折扣设置");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("折扣属性", Dialog());
    auto* grid = new QGridLayout(group);
    auto* type = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(type, IDC_DISCOUNT_USER_TYPE);
    grid->addWidget(new QLabel("用户类型：", group), 0, 0);
    grid->addWidget(type, 0, 1, 1, 2);
    auto* rate = new QLineEdit(group);
    ui::SetControlId(rate, IDC_DISCOUNT_RATE);
    ui::SetEditDigitsOnly(rate, true);
    auto* spin = new CSpinButtonCtrl(group);
    ui::SetControlId(spin, IDC_DISCOUNT_SPIN);
    grid->addWidget(new QLabel("折扣率(%)：", group), 1, 0);
    grid->addWidget(rate, 1, 1);
    grid->addWidget(spin, 1, 2);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CAddDiscountDlg::OnInitDialog() {
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_DISCOUNT_SPIN));
    spin->SetBuddy(static_cast<QLineEdit*>(GetDlgItem(IDC_DISCOUNT_RATE)));
    spin->SetRange(0, 100);
    // Stepping up from 100 goes on at 0, and stepping down from 0 goes on at 100.
    spin->SetWrap(true);
    spin->SetArrowKeys(true);
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_DISCOUNT_USER_TYPE));
    type->LimitText(kUserTypeBytes);
    CDialog::OnInitDialog();
    spin->SetPos(m_nDiscountRate);

    type->ResetContent();
    const CorvalaConfig file(theHolder.GetCfgPath());
    // Count is the number of keys tried, not of entries shown: 3 reads UserType0, UserType1 and
    // UserType2, and a damaged one among them shortens the list.
    const int count = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "UserType%d", i);
        // A damaged item is left out; the others keep their order.
        if (const auto item = file.ReadRecord<UserTypeItem>("UserType", key))
            type->AddString(item->Name);
    }
    type->SetCurSel(0);
    type->setFocus();
    // FALSE because the focus was set here, on the user type.
    return FALSE;
}

void CAddDiscountDlg::DoDataExchange(CDataExchange* pDX) {
    // The type is only read from the combo, never written to it; OnInitDialog selects the first
    // entry itself.
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, IDC_DISCOUNT_USER_TYPE, m_strUserType);
        DDV_MaxChars(pDX, m_strUserType, kUserTypeBytes);
    }
    DDX_Text(pDX, IDC_DISCOUNT_RATE, m_nDiscountRate);
    // The digits-only box still lets 150 be typed; this check turns it down.
    DDV_MinMaxShort(pDX, m_nDiscountRate, 0, 100);
}

void CAddDiscountDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Made for this press of OK, released on every way out.
    const auto discounts = CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO);
    if (discounts.GetByUserType(m_strUserType, theHolder.m_pConn.get()).GetRecordCount() != 0) {
        MessageBox("“" + m_strUserType + "”对应的折扣已经存在，请重新填写！");
        GetDlgItem(IDC_DISCOUNT_USER_TYPE)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
