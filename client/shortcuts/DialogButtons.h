// The OK and Cancel buttons of the shortcut dialogs, right-aligned in one row of their grid.
#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/dialog.h"

inline void AddOkCancel(CDialog& dialog, QGridLayout* grid, int row, int columns) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto& [id, text] : {std::pair{IDOK, "确定"}, std::pair{IDCANCEL, "取消"}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), dialog.Dialog());
        dialog.AttachButton(button, id);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, row, 0, 1, columns);
}
