#include "ui/list_ctrl.h"

#include <QHeaderView>

#include <algorithm>
#include <vector>

#include "ui/qt_text.h"

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

Qt::Alignment AlignmentOf(int format) {
    if (format & LVCFMT_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    if (format & LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

CListCtrl::CListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onColumnClick) onColumnClick(column);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (onDoubleClick) onDoubleClick(item != nullptr ? indexOfTopLevelItem(item) : -1);
    });
}

QTreeWidgetItem* CListCtrl::Row(int index) const {
    return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
    const int count = columnCount();
    column = std::clamp(column, 0, count);
    setColumnCount(count + 1);
    QTreeWidgetItem* head = headerItem();
    // Shift the later columns one to the right, in the heading and in every row.
    for (int c = count; c > column; --c) {
        head->setText(c, head->text(c - 1));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
        }
    }
    head->setText(column, ui::ToQString(heading));
    head->setTextAlignment(column, AlignmentOf(format));
    for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setText(column, QString());
        topLevelItem(i)->setTextAlignment(column, AlignmentOf(format));
    }
    if (width >= 0) setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
    const int count = columnCount();
    if (column < 0 || column >= count) return FALSE;
    QTreeWidgetItem* head = headerItem();
    for (int c = column; c + 1 < count; ++c) {
        head->setText(c, head->text(c + 1));
        for (int i = 0; i < topLevelItemCount(); ++i) {
            topLevelItem(i)->setText(c, topLevelItem(i)->text(c + 1));
        }
    }
    setColumnCount(count - 1);
    return TRUE;
}

void CListCtrl::SetExtendedStyle(DWORD styles) {
    extendedStyle_ = styles;
    setAllColumnsShowFocus((styles & LVS_EX_FULLROWSELECT) != 0);
    setStyleSheet(styles & LVS_EX_GRIDLINES
                      ? QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                       "border-bottom: 1px solid #d0d0d0; }")
                      : QString());
}

void CListCtrl::SetSingleSelection(bool single) {
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
}

int CListCtrl::InsertItem(int index, const std::string& text) {
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ui::ToQString(text));
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    for (int c = 0; c < columnCount(); ++c) {
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    }
    if (extendedStyle_ & LVS_EX_CHECKBOXES) item->setCheckState(0, Qt::Unchecked);
    insertTopLevelItem(index, item);
    return index;
}

BOOL CListCtrl::DeleteItem(int index) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return FALSE;
    delete takeTopLevelItem(index);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    clear();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int index, int column, const std::string& text) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr || column < 0 || column >= std::max(columnCount(), 1)) return FALSE;
    item->setText(column, ui::ToQString(text));
    return TRUE;
}

std::string CListCtrl::GetItemText(int index, int column) const {
    QTreeWidgetItem* item = Row(index);
    return item != nullptr ? ui::ToUtf8(item->text(column)) : std::string();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return FALSE;
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    QTreeWidgetItem* item = Row(index);
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetCheck(int index, BOOL checked) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return FALSE;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CListCtrl::GetCheck(int index) const {
    QTreeWidgetItem* item = Row(index);
    return item != nullptr && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    for (int i = std::max(start + 1, 0); i < topLevelItemCount(); ++i) {
        if (!(flags & LVNI_SELECTED) || topLevelItem(i)->isSelected()) return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const {
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) count += topLevelItem(i)->isSelected() ? 1 : 0;
    return count;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return FALSE;
    if (mask & LVIS_SELECTED) {
        if ((state & LVIS_SELECTED) && selectionMode() == QAbstractItemView::SingleSelection) {
            clearSelection();
        }
        item->setSelected((state & LVIS_SELECTED) != 0);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return 0;
    return (mask & LVIS_SELECTED) && item->isSelected() ? LVIS_SELECTED : 0;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL) {
    QTreeWidgetItem* item = Row(index);
    if (item == nullptr) return FALSE;
    scrollToItem(item);
    return TRUE;
}

int CListCtrl::FindItem(const LVFINDINFO* find, int start) const {
    if (find == nullptr) return -1;
    const QString key = ui::ToQString(find->psz);
    for (int i = std::max(start + 1, 0); i < topLevelItemCount(); ++i) {
        if (find->flags & LVFI_PARAM) {
            if (GetItemData(i) == static_cast<DWORD_PTR>(find->lParam)) return i;
        } else if (topLevelItem(i)->text(0).compare(key, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData) {
    if (compare == nullptr) return FALSE;
    std::vector<std::pair<QTreeWidgetItem*, bool>> rows;
    while (topLevelItemCount() > 0) {
        QTreeWidgetItem* item = topLevelItem(0);
        rows.emplace_back(item, item->isSelected());
        takeTopLevelItem(0);
    }
    // A comparator that never says "equal" would make an unstable sort's result arbitrary.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return compare(static_cast<LPARAM>(a.first->data(0, kDataRole).toULongLong()),
                       static_cast<LPARAM>(b.first->data(0, kDataRole).toULongLong()),
                       static_cast<LPARAM>(sortData)) < 0;
    });
    for (const auto& [item, selected] : rows) {
        addTopLevelItem(item);
        item->setSelected(selected);
    }
    return TRUE;
}
