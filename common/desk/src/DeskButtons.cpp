#include "desk/DeskButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "ui/dialog.h"

void AddOkCancel(CDialog& dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("确定", dialog.Dialog());
    dialog.AttachButton(ok, IDOK);
    row->addWidget(ok);
    auto* cancel = new QPushButton("取消", dialog.Dialog());
    dialog.AttachButton(cancel, IDCANCEL);
    row->addWidget(cancel);
    layout->addLayout(row);
}
