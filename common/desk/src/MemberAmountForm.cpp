#include "desk/MemberAmountForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "desk/DeskAmounts.h"
#include "desk/DeskButtons.h"
#include "text/money.h"
#include "ui/dialog.h"
#include "ui/modal_driver.h"

void BuildMemberAmountForm(CDialog& dialog, UINT groupId,
                           std::initializer_list<MemberAmountRow> rows) {
    auto* layout = new QVBoxLayout(dialog.Dialog());
    auto* group = new QGroupBox(dialog.Dialog());
    ui::SetControlId(group, groupId);
    auto* grid = new QGridLayout(group);
    int at = 0;
    for (const MemberAmountRow& row : rows) {
        grid->addWidget(new QLabel(row.label, group), at, 0);
        QWidget* control = row.edit ? static_cast<QWidget*>(new QLineEdit(group))
                                    : static_cast<QWidget*>(new QLabel(group));
        ui::SetControlId(control, row.id);
        grid->addWidget(control, at++, 1);
    }
    layout->addWidget(group);
    AddOkCancel(dialog, layout);
}

void OpenMemberAmountForm(CDialog& dialog, const Ibus_CurrencyCPtr& currency,
                          _Connection* memberConnection, UINT groupId, const std::string& memberID,
                          CY balance, std::initializer_list<UINT> balanceIds, UINT amountId) {
    const std::string shown = desk::AmountText(currency, balance);
    for (UINT id : balanceIds) dialog.SetDlgItemText(id, shown);
    std::string title = "会员 " + memberID;
    if (memberConnection != nullptr)
        title += " " + CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                           .GetName(memberID, memberConnection)
                           .utf8();
    static_cast<QGroupBox*>(dialog.GetDlgItem(groupId))->setTitle(QString::fromStdString(title));
    static_cast<QLineEdit*>(dialog.GetDlgItem(amountId))->setMaxLength(8);
    dialog.GetDlgItem(amountId)->setFocus();
}

std::optional<std::int64_t> TypedAmount(CDialog& dialog, UINT amountId) {
    const std::string typed = dialog.GetDlgItemText(amountId);
    return typed.empty() ? std::optional<std::int64_t>(0) : text::ParseCurrencyText(typed);
}

bool RefuseBelowZero(CDialog& dialog, std::int64_t amount, UINT amountId) {
    if (amount >= 0) return false;
    AfxMessageBox("金额不能小于零！");
    dialog.GetDlgItem(amountId)->setFocus();
    return true;
}
