/*
 * Takes in a purchase through two dialogs: the inner one yields a single good with its quantity,
 * price and amount, the outer one gathers such items and stores them with the purchase at OK. The
 * outer dialog holds each item twice, as a row of the list and as an entry of items_ at the same
 * index, and keeps total_ as their running sum. Those three must change together. Amounts are CY
 * values, whole ten-thousandths in 64 bits, so sums are exact.
 */
#include "CStockDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ADODBPtr.h"
#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "GoodsDialogParts.h"
#include "RecordFields.h"
#include "clock/clock.h"
#include "com/ptr.h"
#include "common_binding/Binding.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"
#include "ui/list_ctrl.h"
#include "ui/resources.h"
#include "ui/spin_button_ctrl.h"

namespace {

// Limits the typing in the handler, bill and supplier fields, and is checked once more at the
// exchange.
constexpr int kTextBytes = 30;
constexpr int kItemColumnWidth = 84;

// Adds or subtracts the raw integers: 12.50 is 125000 and 0.75 is 7500, which gives 132500 or
// 13.25. An overflow is raised as a COM error instead of wrapping round.
CY Sum(CY a, CY b, bool subtract = false) {
    CY result{};
    const bool overflow = subtract ? __builtin_sub_overflow(a.int64, b.int64, &result.int64)
                                   : __builtin_add_overflow(a.int64, b.int64, &result.int64);
    if (overflow) com::RaiseError(DISP_E_OVERFLOW);
    return result;
}

}  // namespace

CAddStockItemDlg::CAddStockItemDlg(CWnd* parent) : CDialog(IDD_ADD_STOCK_ITEM, parent) {
    SetWindowText("添加进货细目");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("进货细目", Dialog());
    auto* grid = new QGridLayout(group);
    auto* goods = new CComboBox(group, CBS_DROPDOWNLIST);
    ui::SetControlId(goods, IDC_ITEM_COMMODITY);
    grid->addWidget(new QLabel("商品名称：", group), 0, 0);
    grid->addWidget(goods, 0, 1, 1, 2);
    auto* quantity = NewEdit(group, IDC_ITEM_QUANTITY);
    ui::SetEditDigitsOnly(quantity, true);
    auto* spin = new CSpinButtonCtrl(group);
    ui::SetControlId(spin, IDC_ITEM_SPIN);
    grid->addWidget(new QLabel("数量：", group), 1, 0);
    grid->addWidget(quantity, 1, 1);
    grid->addWidget(spin, 1, 2);
    grid->addWidget(new QLabel("进价(单价)：", group), 2, 0);
    grid->addWidget(NewEdit(group, IDC_ITEM_PRICE), 2, 1, 1, 2);
    grid->addWidget(new QLabel("总价：", group), 3, 0);
    grid->addWidget(NewStatic(group, IDC_ITEM_TOTAL, "￥0.00"), 3, 1, 1, 2);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
    // Both inputs share one handler. It is connected before the dialog has its starting values,
    // which is why OnAmountChanged tests initialised_.
    QObject::connect(quantity, &QLineEdit::textChanged, Dialog(), [this] { OnAmountChanged(); });
    QObject::connect(static_cast<QLineEdit*>(GetDlgItem(IDC_ITEM_PRICE)), &QLineEdit::textChanged,
                     Dialog(), [this] { OnAmountChanged(); });
}

BOOL CAddStockItemDlg::OnInitDialog() {
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ITEM_SPIN));
    // The spin button gets its edit field and range before the base call, whose first exchange
    // writes the starting quantity into that field.
    spin->SetBuddy(static_cast<QLineEdit*>(GetDlgItem(IDC_ITEM_QUANTITY)));
    spin->SetRange(0, 9999);
    spin->SetWrap(true);
    spin->SetArrowKeys(true);
    CDialog::OnInitDialog();
    auto* goods = static_cast<CComboBox*>(GetDlgItem(IDC_ITEM_COMMODITY));
    goods->ResetContent();
    const _RecordsetPtr rows =
        CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO).ListAll(theHolder.m_pConn.get());
    const RecordFields fields(rows, {"CommodityName"});
    // The list is filled from the goods defined, and it is a pure drop-down, so no name can be
    // typed that is not among them.
    for (; !rows.GetEOF(); rows.MoveNext()) goods->AddString(fields.Text(0));
    goods->SetCurSel(0);
    // No item without a good: with none defined there is nothing to confirm.
    GetDlgItem(IDOK)->setEnabled(goods->GetCount() > 0);
    // Set last: text changes up to this point come from filling the controls and must not start an
    // exchange in the other direction.
    initialised_ = true;
    return TRUE;
}

// Has no test of the direction, unlike the exchange of the purchase dialog: it also writes the
// starting quantity and price into the fields. The range is enforced only when reading back.
void CAddStockItemDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ITEM_QUANTITY, m_nQuantity);
    DDV_MinMaxShort(pDX, m_nQuantity, 1, 9999);
    DDX_Currency(pDX, IDC_ITEM_PRICE, m_UnitPrice);
}

// Keeps the amount in step while the operator types. An exchange that fails leaves the last amount
// standing; a valid one multiplies, so 12.50 times 3 shows 37.50.
void CAddStockItemDlg::OnAmountChanged() {
    if (!initialised_ || !UpdateData(TRUE)) return;
    m_TotalMoney = PriceTimes(CY{m_UnitPrice}, m_nQuantity);
    SetDlgItemText(IDC_ITEM_TOTAL, AmountText(m_TotalMoney));
}

void CAddStockItemDlg::OnOK() {
    auto* goods = static_cast<CComboBox*>(GetDlgItem(IDC_ITEM_COMMODITY));
    // Nothing is handed to the caller without a selected good and a valid quantity and price;
    // otherwise the dialog stays open.
    if (goods->GetCurSel() < 0 || !UpdateData(TRUE)) return;
    // Worked out again from the values just exchanged, so the amount returned always belongs to
    // the quantity and price returned with it.
    m_TotalMoney = PriceTimes(CY{m_UnitPrice}, m_nQuantity);
    m_strCommodityName = goods->GetLBText(goods->GetCurSel());
    EndDialog(IDOK);
}

CStockDlg::CStockDlg(CWnd* parent) : CDialog(IDD_STOCK, parent) {
    // The starting date is the time of construction; OnInitDialog puts it into the date control
    // and the exchange reads it back.
    m_StockDate = timekeeping::NowDate();
    SetWindowText("进货");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("进货记录", Dialog());
    auto* grid = new QGridLayout(group);
    AddLabelled(grid, 0, "进货编号：", NewStatic(group, IDC_STOCK_ID, ""));
    auto* date = new CDateTimeCtrl(group);
    ui::SetControlId(date, IDC_STOCK_DATE);
    AddLabelled(grid, 1, "日期：", date);
    // An editable drop-down: the handler can be chosen from the known names or typed, hence the
    // length limit.
    auto* principal = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(principal, IDC_STOCK_PRINCIPAL);
    principal->LimitText(kTextBytes);
    AddLabelled(grid, 2, "经手人：", principal);
    auto* bill = NewEdit(group, IDC_STOCK_BILL_ID);
    ui::LimitEditBytes(bill, kTextBytes);
    AddLabelled(grid, 3, "单据编号：", bill);
    auto* vender = NewEdit(group, IDC_STOCK_VENDER);
    ui::LimitEditBytes(vender, kTextBytes);
    AddLabelled(grid, 4, "供应商：", vender);
    AddLabelled(grid, 5, "总额：", NewStatic(group, IDC_STOCK_TOTAL, "￥0.00"));
    layout->addWidget(group);

    layout->addWidget(new QLabel("进货细目：", Dialog()));
    auto* row = new QHBoxLayout;
    auto* list = new CListCtrl(Dialog());
    ui::SetControlId(list, IDC_STOCK_ITEMS);
    row->addWidget(list);
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(Dialog());
    AttachButton(add, IDC_STOCK_ADD);
    auto* remove = new QPushButton(Dialog());
    AttachButton(remove, IDC_STOCK_REMOVE);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    AddOkCancel(*this, layout);
    OnCommandId(IDC_STOCK_ADD, [this] { OnAddItem(); });
    OnCommandId(IDC_STOCK_REMOVE, [this] { OnRemoveItems(); });
}

// Puts the starting values into the controls itself, since DoDataExchange only reads from them.
BOOL CStockDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<QPushButton*>(GetDlgItem(IDC_STOCK_ADD))
        ->setIcon(ui::LoadIconResource(IDI_ADD_ITEM).value_or(QIcon()));
    static_cast<QPushButton*>(GetDlgItem(IDC_STOCK_REMOVE))
        ->setIcon(ui::LoadIconResource(IDI_REMOVE_ITEM).value_or(QIcon()));
    auto* principal = static_cast<CComboBox*>(GetDlgItem(IDC_STOCK_PRINCIPAL));
    principal->ResetContent();
    for (const std::string& name : theHolder.GetPrincipals()) principal->AddString(name);
    principal->SetCurSel(0);
    // A provisional number from the clock; Store looks for a free one from here up.
    m_nStockID = static_cast<LONG>(timekeeping::Now());
    SetDlgItemText(IDC_STOCK_ID, NumberText(m_nStockID));
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_STOCK_DATE))->SetTime(m_StockDate);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(IDC_STOCK_ITEMS));
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Several rows may be selected, which OnRemoveItems relies on to remove them in one go.
    list->SetSingleSelection(false);
    int column = 0;
    // The same order as the cells OnAddItem inserts.
    for (const char* heading : {"商品名称", "数量", "进价(单价)", "总价"})
        list->InsertColumn(column++, heading, LVCFMT_LEFT, kItemColumnWidth);
    // The focus is set by hand, so the method returns FALSE; TRUE would let the dialog move the
    // focus to its first control.
    GetDlgItem(IDC_STOCK_BILL_ID)->setFocus();
    return FALSE;
}

void CStockDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_STOCK_DATE))->GetTime(m_StockDate);
    DDX_CBString(pDX, IDC_STOCK_PRINCIPAL, m_strPrincipal);
    DDV_MaxChars(pDX, m_strPrincipal, kTextBytes);
    DDX_Text(pDX, IDC_STOCK_BILL_ID, m_strBillID);
    DDV_MaxChars(pDX, m_strBillID, kTextBytes);
    DDX_Text(pDX, IDC_STOCK_VENDER, m_strVender);
    DDV_MaxChars(pDX, m_strVender, kTextBytes);
}

void CStockDlg::ShowTotal() { SetDlgItemText(IDC_STOCK_TOTAL, AmountText(total_)); }

// Runs the item dialog and takes over its result; cancelling changes nothing. The same good may be
// entered more than once, each time as an item of its own.
void CStockDlg::OnAddItem() {
    CAddStockItemDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    // Summed before anything is changed, so an overflow leaves the list, items_ and total_ as they
    // were.
    const CY total = Sum(total_, dialog.m_TotalMoney);
    const Item item{dialog.m_strCommodityName, dialog.m_nQuantity, CY{dialog.m_UnitPrice},
                    dialog.m_TotalMoney};
    auto* list = static_cast<CListCtrl*>(GetDlgItem(IDC_STOCK_ITEMS));
    list->InsertItem(list->GetItemCount(), {item.name, NumberText(item.quantity),
                                            AmountText(item.price), AmountText(item.total)});
    // Appended to the end like the row above, so that row n of the list and items_[n] stay the
    // same item. Sorting or inserting in just one of them would make OnRemoveItems take off the
    // wrong amount.
    items_.push_back(item);
    total_ = total;
    ShowTotal();
}

void CStockDlg::OnRemoveItems() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(IDC_STOCK_ITEMS));
    if (list->GetSelectedCount() == 0) {
        MessageBox("请先选择删除的项目！", "提示", MB_ICONEXCLAMATION);
        return;
    }
    // From the last row up, so the indexes still to be visited stay valid in both the list and
    // items_. With amounts 30.00, 20.00 and 5.00 and the last two selected, the total goes from
    // 55.00 to 50.00 and then to 30.00.
    for (int row = list->GetItemCount() - 1; row >= 0; --row) {
        if ((list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
        // The amount has to be read before the entry is erased.
        total_ = Sum(total_, items_[static_cast<std::size_t>(row)].total, true);
        items_.erase(items_.begin() + row);
        list->DeleteItem(row);
    }
    ShowTotal();
}

// Asks for one number after another until the query returns no record for it.
LONG CStockDlg::FreeStockID() const {
    const auto purchases = CreateForCall<Ibus_StockOPtr>(CLSID_bus_StockO);
    return FirstFreeNumber(m_nStockID, [&](LONG number) {
        return purchases.ListByQuery(number, 0, 0, "", "", "", theHolder.m_pConn.get())
                   .GetRecordCount() != 0;
    });
}

// Needs the members fresh from UpdateData and at least one item, both of which OnOK sees to.
void CStockDlg::Store() {
    const auto purchases = CreateForCall<Ibus_StockOPtr>(CLSID_bus_StockO);
    const auto stockItems = CreateForCall<Ibus_StockItemOPtr>(CLSID_bus_StockItemO);
    _Connection* connection = theHolder.m_pConn.get();
    const LONG number = FreeStockID();
    InOneTransaction(connection, [&] {
        // The purchase comes first because its items refer to its number. No total is passed: just
        // the quantity and price of each item are handed over.
        purchases.Add(number, m_StockDate, m_strPrincipal, m_strBillID, m_strVender, connection);
        for (const Item& item : items_)
            stockItems.Add(number, item.name, item.quantity, item.price, connection);
    });
    // Comes after the transaction, so the member and the label take the final number only once the
    // writes have gone through without an error.
    m_nStockID = number;
    SetDlgItemText(IDC_STOCK_ID, NumberText(m_nStockID));
}

void CStockDlg::OnOK() {
    // A purchase without items is refused outright, where a stock-taking without them only needs a
    // confirmation.
    if (items_.empty()) {
        MessageBox("请添加进货细目记录！", "提示", MB_ICONEXCLAMATION);
        return;
    }
    if (!UpdateData(TRUE)) return;
    // The dialog closes only after the store has returned; an error thrown there skips EndDialog.
    Store();
    EndDialog(IDOK);
}
