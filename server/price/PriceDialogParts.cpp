/*
 * Builds a dialog's controls as Qt widgets and gives them their numeric control ids. The control
 * factories settle the parent through one helper, so a new widget belongs to the given parent or,
 * when that is null, to the dialog's own window. Edits, up-down controls and lists get their id
 * directly, while check boxes and buttons are attached to the dialog under it. List icons come
 * from the application style and sit in image lists shared by the lists that show the same icon.
 */
#include "PriceDialogParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/dialog.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/spin_button_ctrl.h"

namespace price_ui {

namespace {
// Qt deletes a child together with its parent, so callers do not delete what the factories return.
QWidget* Owner(CDialog& dialog, QWidget* parent) {
    return parent != nullptr ? parent : static_cast<QWidget*>(dialog.Dialog());
}
}  // namespace

QLineEdit* Edit(CDialog& dialog, int id, QWidget* parent) {
    auto* edit = new QLineEdit(Owner(dialog, parent));
    ui::SetControlId(edit, id);
    return edit;
}

CSpinButtonCtrl* Spin(CDialog& dialog, int id, QLineEdit* edit, int lower, int upper,
                      QWidget* parent) {
    auto* spin = new CSpinButtonCtrl(Owner(dialog, parent));
    ui::SetControlId(spin, id);
    spin->SetBuddy(edit);
    spin->SetRange(lower, upper);
    return spin;
}

QCheckBox* Check(CDialog& dialog, int id, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), Owner(dialog, parent));
    dialog.AttachButton(box, static_cast<UINT>(id));
    return box;
}

QPushButton* Button(CDialog& dialog, int id, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), Owner(dialog, parent));
    dialog.AttachButton(button, static_cast<UINT>(id));
    return button;
}

// The row has no parent yet, so the caller must put it into a layout; its two buttons already
// belong to the dialog. The stretch comes first to push them to the far end.
QHBoxLayout* OkCancelRow(CDialog& dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button(dialog, IDOK, "确定"));
    row->addWidget(Button(dialog, IDCANCEL, "取消"));
    return row;
}

CListCtrl* List(CDialog& dialog, int id, QWidget* parent) {
    auto* list = new CListCtrl(Owner(dialog, parent));
    ui::SetControlId(list, id);
    return list;
}

QIcon Icon(PriceIcon which) {
    QStyle* style = QApplication::style();
    switch (which) {
        case PriceIcon::Scheme:
            return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case PriceIcon::MatchItem:
            return style->standardIcon(QStyle::SP_FileDialogListView);
        case PriceIcon::TmSection:
            return style->standardIcon(QStyle::SP_BrowserReload);
        case PriceIcon::TmSum:
            return style->standardIcon(QStyle::SP_FileDialogContentsView);
        case PriceIcon::UseRecord:
            return style->standardIcon(QStyle::SP_ComputerIcon);
        case PriceIcon::Test:
            return style->standardIcon(QStyle::SP_MediaPlay);
    }
    return {};
}

void GiveIcon(CListCtrl* list, PriceIcon which) {
    // One image list per icon for the program's life: lists only point at theirs.
    static CImageList* lists[6] = {};
    // The enumerator's value is the index, so a seventh PriceIcon needs a larger array.
    CImageList*& images = lists[static_cast<int>(which)];
    if (images == nullptr) {
        images = new CImageList;
        images->Create(16, 16, ILC_COLOR32, 1, 1);
        images->Add(Icon(which));
    }
    list->SetImageList(images, LVSIL_SMALL);
}

std::string RateRowText(int rate) { return std::to_string(rate) + "%设置项"; }

}  // namespace price_ui
