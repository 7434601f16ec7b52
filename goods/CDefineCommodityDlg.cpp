/*
 * Builds the form for a new article and lets OK through only when its entries validate, its name
 * is filled in and neither its code nor its name is in the database yet. The constructor creates
 * the controls under ids, OnInitDialog gives them their starting state and DoDataExchange copies
 * them to the public members. OnOK runs that copy first, because its later checks read the members
 * and not the controls. The caller takes the members after IDOK and adds the article itself.
 */
#include "CDefineCommodityDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "common_binding/Binding.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"

namespace {

// The three byte limits are each applied twice: to the typing, in the constructor, and to the
// value read, in DoDataExchange.
constexpr int kCodeBytes = 3;
constexpr int kNameBytes = 16;
constexpr int kUnitBytes = 8;

}  // namespace

CDefineCommodityDlg::CDefineCommodityDlg(CWnd* parent) : CDialog(IDD_DEFINE_COMMODITY, parent) {
    SetWindowText("定义商品");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("商品属性", Dialog());
    auto* grid = new QGridLayout(group);
    auto* code = new QLineEdit(group);
    ui::SetControlId(code, IDC_COMMODITY_ID);
    ui::SetEditDigitsOnly(code, true);
    ui::LimitEditBytes(code, kCodeBytes);
    grid->addWidget(new QLabel("商品编码：", group), 0, 0);
    grid->addWidget(code, 0, 1);
    grid->addWidget(new QLabel("(3位数字)", group), 0, 2);
    auto* name = new QLineEdit(group);
    ui::SetControlId(name, IDC_COMMODITY_NAME);
    ui::LimitEditBytes(name, kNameBytes);
    grid->addWidget(new QLabel("商品名称：", group), 1, 0);
    grid->addWidget(name, 1, 1, 1, 2);
    // This combo style also takes typed text, so a unit outside the offered list is possible.
    auto* unit = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(unit, IDC_UNIT_NAME);
    unit->LimitText(kUnitBytes);
    grid->addWidget(new QLabel("计价单位：", group), 2, 0);
    grid->addWidget(unit, 2, 1, 1, 2);
    auto* price = new QLineEdit(group);
    ui::SetControlId(price, IDC_UNIT_PRICE);
    grid->addWidget(new QLabel("单价：", group), 3, 0);
    grid->addWidget(price, 3, 1, 1, 2);
    auto* stock = new QCheckBox("是否参与库存盘点", group);
    stock->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    AttachButton(stock, IDC_CHANGE_STOCK);
    grid->addWidget(stock, 4, 0, 1, 3, Qt::AlignLeft);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

// Sets the unit and the check mark directly, because DoDataExchange does not write these two
// members to their controls. A caller that presets m_strUnitName or m_bChangeStock would not see
// it in the form.
BOOL CDefineCommodityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT_NAME));
    unit->ResetContent();
    for (const char* name : {"瓶", "听", "包", "张", "杯"}) unit->AddString(name);
    unit->SetCurSel(0);
    static_cast<QCheckBox*>(GetDlgItem(IDC_CHANGE_STOCK))->setChecked(true);
    GetDlgItem(IDC_COMMODITY_ID)->setFocus();
    return FALSE;
}

void CDefineCommodityDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_COMMODITY_ID, m_strCommodityID);
    DDV_MaxChars(pDX, m_strCommodityID, kCodeBytes);
    DDX_Text(pDX, IDC_COMMODITY_NAME, m_strCommodityName);
    DDV_MaxChars(pDX, m_strCommodityName, kNameBytes);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, IDC_UNIT_NAME, m_strUnitName);
        DDV_MaxChars(pDX, m_strUnitName, kUnitBytes);
    }
    // The price is held in units of 1/10,000: 2.50 in the box becomes 25000 in m_UnitPrice.
    DDX_Currency(pDX, IDC_UNIT_PRICE, m_UnitPrice);
    if (pDX->m_bSaveAndValidate) DDX_Check(pDX, IDC_CHANGE_STOCK, m_bChangeStock);
}

// The checks run from the entries themselves to the database, and the question about stock comes
// last, so it is asked only for an article that is otherwise acceptable. A check that fails
// returns without EndDialog, which keeps the form open with its entries.
void CDefineCommodityDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // DoDataExchange limits only the greatest length, so an empty name gets this far.
    if (m_strCommodityName.empty()) {
        MessageBox("商品名称不能为空，请重新填写！");
        return;
    }
    // Made for this press of OK, released on every way out.
    const auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
    if (goods.GetByCommodityID(m_strCommodityID, theHolder.m_pConn.get()).GetRecordCount() != 0) {
        MessageBox("商品编码已经存在，请重新填写！");
        GetDlgItem(IDC_COMMODITY_ID)->setFocus();
        return;
    }
    if (goods.GetByCommodityName(m_strCommodityName, theHolder.m_pConn.get()).GetRecordCount() !=
        0) {
        MessageBox("商品名称已经存在，请重新填写！");
        GetDlgItem(IDC_COMMODITY_NAME)->setFocus();
        return;
    }
    // An unticked box needs a Yes; any other answer goes back to the form.
    if (!m_bChangeStock &&
        MessageBox("此商品不参与库存盘点，是否继续？", "确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
