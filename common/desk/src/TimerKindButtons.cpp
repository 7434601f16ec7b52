#include "desk/TimerKindButtons.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/dialog.h"
#include "ui/spin_button_ctrl.h"

TimerKindButtons::TimerKindButtons(CDialog& dialog, Package package, const char* minutesLabel)
    : dialog_(dialog) {
    frame_ = new QGroupBox("定时", dialog.Dialog());
    auto* grid = new QGridLayout(frame_);
    group_ = new QButtonGroup(dialog.Dialog());
    auto radio = [&](const char* text, UINT id) {
        auto* button = new QRadioButton(text, frame_);
        dialog.AttachButton(button, id);
        group_->addButton(button);
        return button;
    };
    grid->addWidget(radio("按时间", IDC_TIMER_BY_TIME), 0, 0);
    grid->addWidget(radio("按预付款", IDC_TIMER_BY_PAYMENT), 0, 1);
    grid->addWidget(radio("不启用", IDC_TIMER_NONE), 1, 0);
    if (package == Package::Shown) grid->addWidget(radio("包时段", IDC_TIMER_FIXED), 1, 1);
    auto* minutes = new QLineEdit(frame_);
    ui::SetControlId(minutes, IDC_TIMER_MINUTES);
    spin_ = new CSpinButtonCtrl(frame_);
    ui::SetControlId(spin_, IDC_TIMER_SPIN);
    spin_->SetBuddy(minutes);
    grid->addWidget(new QLabel(minutesLabel, frame_), 2, 0);
    grid->addWidget(minutes, 2, 1);
    grid->addWidget(spin_, 2, 2);
    dialog.OnCommandId(IDC_TIMER_BY_TIME, [this] { EnableMinutes(true); });
    dialog.OnCommandId(IDC_TIMER_BY_PAYMENT, [this] { EnableMinutes(false); });
    dialog.OnCommandId(IDC_TIMER_NONE, [this] { EnableMinutes(false); });
}

void TimerKindButtons::EnableMinutes(bool enable) {
    dialog_.GetDlgItem(IDC_TIMER_MINUTES)->setEnabled(enable);
    spin_->setEnabled(enable);
}

void TimerKindButtons::Select(std::int16_t kind) {
    // An exclusive group cannot be left without a checked button otherwise.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
    group_->setExclusive(true);
    UINT id = 0;
    if (kind == 1) id = IDC_TIMER_BY_TIME;
    if (kind == 2) id = IDC_TIMER_BY_PAYMENT;
    if (kind == 3 || kind == 4) id = IDC_TIMER_NONE;
    if (id == 0) return;
    static_cast<QAbstractButton*>(dialog_.GetDlgItem(id))->setChecked(true);
    EnableMinutes(kind == 1);
}

std::int16_t TimerKindButtons::Checked() const {
    if (static_cast<QAbstractButton*>(dialog_.GetDlgItem(IDC_TIMER_BY_TIME))->isChecked()) return 1;
    if (static_cast<QAbstractButton*>(dialog_.GetDlgItem(IDC_TIMER_BY_PAYMENT))->isChecked())
        return 2;
    return 3;
}
