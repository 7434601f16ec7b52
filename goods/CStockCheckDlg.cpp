/*
 * Lets the operator pick goods from the book stock, enter a surplus or shortage for each, and
 * store the result as one stock-taking. The list of items is the only place the entries are held:
 * OnAddItem writes them as text and Store reads that text back. The other inputs reach the members
 * through UpdateData, which runs DoDataExchange both when an item is added and at OK. The number
 * proposed at opening is settled only when storing.
 */
#include "CStockCheckDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

#include "CDatabaseHolder.h"
#include "CStockDlg.h"
#include "FeldspinPtr.h"
#include "GoodsDialogParts.h"
#include "RecordFields.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/list_ctrl.h"
#include "ui/resources.h"

namespace {

// The limit for both the handler's name and the remark, applied in DoDataExchange.
constexpr int kTextBytes = 30;
// Also the mark for "nothing chosen yet": OnAddItem compares the label's text with it, so the
// label must be set from this constant.
constexpr const char* kChooseGood = "<< 请选择库存商品";
// These two words are data as well as captions. They are written into column 1 of the items, and
// Store compares that column with kSurplus to tell the direction.
constexpr const char* kSurplus = "盘赢";
constexpr const char* kShortage = "盘亏";

// The parent widget owns the list. The id is what lets the other methods find it again through
// GetDlgItem.
CListCtrl* NewList(QWidget* parent, int id) {
    auto* list = new CListCtrl(parent);
    ui::SetControlId(list, id);
    return list;
}

}  // namespace

CStockCheckDlg::CStockCheckDlg(CWnd* parent) : CDialog(IDD_STOCK_CHECK, parent) {
    SetWindowText("盘点");
    auto* layout = new QVBoxLayout(Dialog());
    auto* header = new QGroupBox("盘点记录", Dialog());
    auto* grid = new QGridLayout(header);
    AddLabelled(grid, 0, "盘点编号：", NewStatic(header, IDC_CHECK_ID, ""));
    auto* principal = new CComboBox(header, CBS_DROPDOWN | CBS_SORT);
    ui::SetControlId(principal, IDC_CHECK_PRINCIPAL);
    AddLabelled(grid, 1, "经手人：", principal);
    AddLabelled(grid, 2, "备注：", NewEdit(header, IDC_CHECK_REMARK));
    layout->addWidget(header);

    auto* items = new QGroupBox("盘点记录细目", Dialog());
    auto* itemGrid = new QGridLayout(items);
    itemGrid->addWidget(NewList(items, IDC_CHECK_STORAGE), 0, 0, 5, 1);
    itemGrid->addWidget(NewStatic(items, IDC_CHECK_GOOD, kChooseGood), 0, 1, 1, 2);
    auto* direction = new CComboBox(items, CBS_DROPDOWNLIST);
    ui::SetControlId(direction, IDC_CHECK_DIRECTION);
    itemGrid->addWidget(direction, 1, 1, 1, 2);
    itemGrid->addWidget(new QLabel("数量：", items), 2, 1);
    auto* quantity = NewEdit(items, IDC_CHECK_QUANTITY);
    // The quantity has no sign; the direction box says whether it is a surplus or a shortage.
    ui::SetEditDigitsOnly(quantity, true);
    itemGrid->addWidget(quantity, 2, 2);
    auto* add = new QPushButton(items);
    AttachButton(add, IDC_CHECK_ADD);
    auto* remove = new QPushButton(items);
    AttachButton(remove, IDC_CHECK_REMOVE);
    itemGrid->addWidget(add, 3, 1);
    itemGrid->addWidget(remove, 3, 2);
    itemGrid->addWidget(NewList(items, IDC_CHECK_ITEMS), 5, 0, 1, 3);
    layout->addWidget(items);
    layout->addWidget(new QLabel("如果库存数据和实际库存一致，则无须添加盘点细目。", Dialog()));
    AddOkCancel(*this, layout);
    OnCommandId(IDC_CHECK_ADD, [this] { OnAddItem(); });
    OnCommandId(IDC_CHECK_REMOVE, [this] { OnRemoveItems(); });
}

// Fills the controls by hand, because DoDataExchange here does nothing in the direction from
// members to controls.
BOOL CStockCheckDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without the icon resource the button gets an empty icon rather than failing.
    static_cast<QPushButton*>(GetDlgItem(IDC_CHECK_ADD))
        ->setIcon(ui::LoadIconResource(IDI_ADD_ITEM).value_or(QIcon()));
    static_cast<QPushButton*>(GetDlgItem(IDC_CHECK_REMOVE))
        ->setIcon(ui::LoadIconResource(IDI_REMOVE_ITEM).value_or(QIcon()));
    auto* principal = static_cast<CComboBox*>(GetDlgItem(IDC_CHECK_PRINCIPAL));
    principal->ResetContent();
    for (const std::string& name : theHolder.GetPrincipals()) principal->AddString(name);
    principal->SetCurSel(0);
    auto* direction = static_cast<CComboBox*>(GetDlgItem(IDC_CHECK_DIRECTION));
    direction->ResetContent();
    // The order matters: OnAddItem takes index 1 as a shortage and any other as a surplus.
    direction->AddString(kSurplus);
    direction->AddString(kShortage);
    direction->SetCurSel(0);

    auto* storage = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_STORAGE));
    auto* items = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_ITEMS));
    for (CListCtrl* list : {storage, items})
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // One good is chosen at a time, while several items can be removed at once.
    storage->SetSingleSelection(true);
    items->SetSingleSelection(false);
    storage->InsertColumn(0, "库存商品", LVCFMT_LEFT, 105);
    storage->InsertColumn(1, "数量", LVCFMT_LEFT, 70);
    // The book stock as it stands at opening; the items entered do not change it.
    const _RecordsetPtr rows =
        CreateForCall<Ibus_StorageOPtr>(CLSID_bus_StorageO).ListAll(theHolder.m_pConn.get());
    const RecordFields fields(rows, {"CommodityName", "Quantity"});
    for (; !rows.GetEOF(); rows.MoveNext())
        storage->InsertItem(storage->GetItemCount(), {fields.Text(0), NumberText(fields.Long(1))});
    // Connected only after the rows are in, so filling the list does not call OnStorageChanged.
    // With the dialog as context object the connection ends when the dialog is destroyed.
    QObject::connect(storage, &QTreeWidget::itemSelectionChanged, Dialog(),
                     [this] { OnStorageChanged(); });

    items->InsertColumn(0, "商品名称", LVCFMT_LEFT, 126);
    items->InsertColumn(1, "盘赢/盘亏", LVCFMT_LEFT, 84);
    items->InsertColumn(2, "数量", LVCFMT_LEFT, 112);
    SetDlgItemText(IDC_CHECK_GOOD, kChooseGood);
    // Only a proposal taken from the clock; Store may end on a higher number.
    m_nCheckID = static_cast<LONG>(timekeeping::Now());
    SetDlgItemText(IDC_CHECK_ID, NumberText(m_nCheckID));
    SetDlgItemText(IDC_CHECK_QUANTITY, NumberText(m_nQuantity));
    return TRUE;
}

// Runs at OK as well as at adding, so the quantity box must hold 1 to 999 then too, even when the
// items are already listed.
void CStockCheckDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    DDX_CBString(pDX, IDC_CHECK_PRINCIPAL, m_strPrincipal);
    DDV_MaxChars(pDX, m_strPrincipal, kTextBytes);
    DDX_Text(pDX, IDC_CHECK_REMARK, m_strRemark);
    DDV_MaxChars(pDX, m_strRemark, kTextBytes);
    DDX_Text(pDX, IDC_CHECK_QUANTITY, m_nQuantity);
    DDV_MinMaxShort(pDX, m_nQuantity, 1, 999);
}

void CStockCheckDlg::OnStorageChanged() {
    // A row that loses its selection names itself too, so the last good chosen stays shown.
    const auto* storage = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_STORAGE));
    const int row = storage->GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) SetDlgItemText(IDC_CHECK_GOOD, storage->GetItemText(row, 0));
}

// Adds one row for the good shown in the label. The choice of a good is tested first, then the
// inputs, then the duplicate, and nothing is added unless all three pass.
void CStockCheckDlg::OnAddItem() {
    const std::string good = GetDlgItemText(IDC_CHECK_GOOD);
    if (good == kChooseGood) {
        MessageBox("请先选择库存商品！");
        return;
    }
    if (!UpdateData(TRUE)) return;
    auto* items = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_ITEMS));
    LVFINDINFO find;
    find.psz = good;
    // One item per good: to change an entry the operator removes its row and adds it again.
    if (items->FindItem(&find) >= 0) {
        MessageBox("“" + good + "”盘点结果已经存在！");
        return;
    }
    const auto* direction = static_cast<CComboBox*>(GetDlgItem(IDC_CHECK_DIRECTION));
    items->InsertItem(
        items->GetItemCount(),
        {good, direction->GetCurSel() == 1 ? kShortage : kSurplus, NumberText(m_nQuantity)});
}

void CStockCheckDlg::OnRemoveItems() {
    auto* items = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_ITEMS));
    if (items->GetSelectedCount() == 0) {
        MessageBox("请先选择删除的项目！", "提示", MB_ICONEXCLAMATION);
        return;
    }
    // Goes from the last row up, since a deletion moves the later rows down by one. With rows 1
    // and 2 selected, deleting row 1 first would turn row 2 into row 1 and an upward count would
    // step over it.
    for (int row = items->GetItemCount() - 1; row >= 0; --row) {
        if ((items->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) items->DeleteItem(row);
    }
}

// A number counts as taken when the query for it returns at least one record. Each number tried
// costs one query, all through the same object.
LONG CStockCheckDlg::FreeCheckID() const {
    const auto checks = CreateForCall<Ibus_CheckOPtr>(CLSID_bus_CheckO);
    return FirstFreeNumber(m_nCheckID, [&](LONG number) {
        return checks.ListByQuery(number, 0, 0, "", theHolder.m_pConn.get()).GetRecordCount() != 0;
    });
}

// Expects the members to be fresh from UpdateData; the items come straight from the list.
void CStockCheckDlg::Store(DATE checkDate) {
    const auto checks = CreateForCall<Ibus_CheckOPtr>(CLSID_bus_CheckO);
    const auto checkItems = CreateForCall<Ibus_CheckItemOPtr>(CLSID_bus_CheckItemO);
    _Connection* connection = theHolder.m_pConn.get();
    const auto* items = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_ITEMS));
    const LONG number = FreeCheckID();
    InOneTransaction(connection, [&] {
        // The record goes in before its items, which carry its number. Each call gets the same
        // connection, the one the transaction is on.
        checks.Add(number, checkDate, m_strPrincipal, m_strRemark, connection);
        for (int row = 0; row < items->GetItemCount(); ++row) {
            const bool surplus = items->GetItemText(row, 1) == kSurplus;
            // The text was written from a quantity already held to 1 to 999, so it parses and fits
            // a short.
            const auto quantity =
                static_cast<short>(std::strtol(items->GetItemText(row, 2).c_str(), nullptr, 10));
            checkItems.Add(number, items->GetItemText(row, 0),
                           surplus ? VARIANT_TRUE : VARIANT_FALSE, quantity, connection);
        }
    });
    // Reached only when the transaction has returned, so a failure that throws leaves the proposed
    // number in the member and on the screen.
    m_nCheckID = number;
    SetDlgItemText(IDC_CHECK_ID, NumberText(m_nCheckID));
}

void CStockCheckDlg::OnOK() {
    const auto* items = static_cast<CListCtrl*>(GetDlgItem(IDC_CHECK_ITEMS));
    // No items is a valid result, so it is only asked about; any answer but yes goes back to the
    // dialog.
    if (items->GetItemCount() == 0 &&
        MessageBox("无盘点细目记录，是否保存？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The moment of confirming, after the question has been answered, not the moment the dialog
    // was opened.
    const DATE checkDate = timekeeping::NowDate();
    if (!UpdateData(TRUE)) return;
    // If Store throws, EndDialog is not reached.
    Store(checkDate);
    EndDialog(IDOK);
}
