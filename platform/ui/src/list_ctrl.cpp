#include "ui/list_ctrl.h"

#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/image_list.h"
#include "ui/qt_text.h"
#include "ui/virtual_keys.h"

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;         // a row's image index, column 0
constexpr int kHeaderFormatRole = Qt::UserRole + 3;  // a header item's HDF_ format
constexpr int kHeaderImageRole = Qt::UserRole + 4;   // a header item's image index
constexpr int kLastCheckRole = Qt::UserRole + 5;     // the check state last announced

// Moves what a column shows from one position to another, in the heading or a row.
void CopyColumn(QTreeWidgetItem* item, int from, int to, bool heading) {
    item->setText(to, item->text(from));
    item->setTextAlignment(to, Qt::Alignment(item->textAlignment(from)));
    if (heading) {
        item->setIcon(to, item->icon(from));
        item->setData(to, kHeaderFormatRole, item->data(from, kHeaderFormatRole));
        item->setData(to, kHeaderImageRole, item->data(from, kHeaderImageRole));
    }
}

Qt::Alignment AlignmentOf(int format) {
    if (format & LVCFMT_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    if (format & LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QColor QtColour(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF ColourRef(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The platform's selection colours, the background deepened (or lightened, under dark text)
// until the selected text reads on it at 4.5 to 1.
void MakeSelectionReadable(QPalette& palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor back = palette.color(group, QPalette::Highlight);
        const bool darkText = Luminance(text) < 0.5;
        for (int step = 0; step < 20 && Contrast(text, back) < 4.5; ++step)
            back = darkText ? back.lighter(112) : back.darker(112);
        palette.setColor(group, QPalette::Highlight, back);
    }
}

QString SelectionRules(const QPalette& palette) {
    const auto rule = [&](const char* state, QPalette::ColorGroup group) {
        return QStringLiteral("QTreeView::item%1 { background: %2; color: %3; }")
            .arg(QString::fromLatin1(state), palette.color(group, QPalette::Highlight).name(),
                 palette.color(group, QPalette::HighlightedText).name());
    };
    return rule(":selected", QPalette::Active) + rule(":selected:!active", QPalette::Inactive);
}

// Draws the cells in the list's text colour, over its text background unless that is none; a
// selected cell shows the selection's colours instead.
class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(CListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const COLORREF back = list_->GetTextBkColor();
        if (back != CLR_NONE && back != CLR_DEFAULT && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QtColour(back));
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Text, QtColour(list_->GetTextColor()));
    }

private:
    CListCtrl* list_;
};

// The icon, small-icon and list views: the list's own rows on its own background.
class IconListView : public QListView {
public:
    explicit IconListView(CListCtrl* list) : QListView(list), list_(list) {
        viewport()->setAutoFillBackground(false);
        setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        list_->CharsTyped(event);
        QListView::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(viewport());
            list_->PaintBackground(painter, viewport()->rect());
        }
        QListView::paintEvent(event);
    }

private:
    CListCtrl* list_;
};

}  // namespace

CHeaderCtrl::CHeaderCtrl(CListCtrl* list) : QHeaderView(Qt::Horizontal, list), list_(list) {}

CImageList* CHeaderCtrl::SetImageList(CImageList* images) {
    CImageList* previous = images_;
    images_ = images;
    RefreshImages();
    return previous;
}

int CHeaderCtrl::GetItemCount() const { return list_->GetColumnCount(); }

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
    if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
    const QTreeWidgetItem* head = list_->headerItem();
    if (item->mask & HDI_TEXT) item->pszText = ui::ToUtf8(head->text(index));
    if (item->mask & HDI_WIDTH) item->cxy = list_->columnWidth(index);
    if (item->mask & HDI_FORMAT) {
        const QVariant format = head->data(index, kHeaderFormatRole);
        item->fmt = format.isValid() ? format.toInt() : HDF_STRING;
    }
    if (item->mask & HDI_IMAGE) {
        const QVariant image = head->data(index, kHeaderImageRole);
        item->iImage = image.isValid() ? image.toInt() : -1;
    }
    return TRUE;
}

BOOL CHeaderCtrl::SetItem(int index, const HDITEM* item) {
    if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
    QTreeWidgetItem* head = list_->headerItem();
    if (item->mask & HDI_TEXT) head->setText(index, ui::ToQString(item->pszText));
    if (item->mask & HDI_WIDTH) list_->setColumnWidth(index, item->cxy);
    if (item->mask & HDI_FORMAT) head->setData(index, kHeaderFormatRole, item->fmt);
    if (item->mask & HDI_IMAGE) head->setData(index, kHeaderImageRole, item->iImage);
    RefreshImages();
    return TRUE;
}

void CHeaderCtrl::RefreshImages() {
    QTreeWidgetItem* head = list_->headerItem();
    for (int c = 0; c < GetItemCount(); ++c) {
        const QVariant format = head->data(c, kHeaderFormatRole);
        const QVariant image = head->data(c, kHeaderImageRole);
        const bool shows = format.isValid() && (format.toInt() & HDF_IMAGE) && image.isValid();
        head->setIcon(c,
                      shows && images_ != nullptr ? images_->ExtractIcon(image.toInt()) : QIcon());
    }
    if (images_ != nullptr && images_->IsCreated()) setIconSize(images_->ImageSize());
}

CListCtrl::CListCtrl(QWidget* parent)
    : QTreeWidget(parent),
      header_(new CHeaderCtrl(this)),
      bkColour_(ColourRef(palette().color(QPalette::Base))),
      textColour_(ColourRef(palette().color(QPalette::Text))),
      textBkColour_(bkColour_) {
    setHeader(header_);
    setItemDelegate(new ListItemDelegate(this));
    QPalette readable = palette();
    MakeSelectionReadable(readable);
    setPalette(readable);
    // The list paints its own background: colour and picture.
    viewport()->setAutoFillBackground(false);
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
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (onClick) onClick(item != nullptr ? indexOfTopLevelItem(item) : -1);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0) return;
        const QVariant last = item->data(0, kLastCheckRole);
        const QVariant now = item->data(0, Qt::CheckStateRole);
        if (!now.isValid() || last == now) return;
        item->setData(0, kLastCheckRole, now);
        if (last.isValid() && onCheckChanged) onCheckChanged(indexOfTopLevelItem(item));
    });
}

QTreeWidgetItem* CListCtrl::Row(int index) const {
    return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
    const int count = columns_;
    column = std::clamp(column, 0, count);
    setColumnCount(count + 1);
    ++columns_;
    QTreeWidgetItem* head = headerItem();
    // Shift the later columns one to the right, in the heading and in every row.
    for (int c = count; c > column; --c) {
        CopyColumn(head, c - 1, c, true);
        for (int i = 0; i < topLevelItemCount(); ++i) CopyColumn(topLevelItem(i), c - 1, c, false);
    }
    head->setText(column, ui::ToQString(heading));
    head->setTextAlignment(column, AlignmentOf(format));
    head->setIcon(column, QIcon());
    head->setData(column, kHeaderFormatRole, QVariant());
    head->setData(column, kHeaderImageRole, QVariant());
    for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setText(column, QString());
        topLevelItem(i)->setTextAlignment(column, AlignmentOf(format));
    }
    if (width >= 0) setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
    const int count = columns_;
    if (column < 0 || column >= count) return FALSE;
    QTreeWidgetItem* head = headerItem();
    for (int c = column; c + 1 < count; ++c) {
        CopyColumn(head, c + 1, c, true);
        for (int i = 0; i < topLevelItemCount(); ++i) CopyColumn(topLevelItem(i), c + 1, c, false);
    }
    --columns_;
    // The views without columns still show column 0.
    setColumnCount(std::max(columns_, view_ == LV_VIEW_DETAILS ? 0 : 1));
    return TRUE;
}

void CListCtrl::SetExtendedStyle(DWORD styles) {
    const bool boxesAdded = (styles & LVS_EX_CHECKBOXES) && !(extendedStyle_ & LVS_EX_CHECKBOXES);
    extendedStyle_ = styles;
    // Rows already there get their boxes too, cleared, without a notification.
    for (int i = 0; boxesAdded && i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const QSignalBlocker quiet(this);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLastCheckRole, item->data(0, Qt::CheckStateRole));
    }
    if (iconView_ != nullptr) iconView_->setMouseTracking(true);
    setAllColumnsShowFocus((styles & LVS_EX_FULLROWSELECT) != 0);
    // A sheet that draws the items draws their selection too: it names its colours.
    setStyleSheet(styles & LVS_EX_GRIDLINES
                      ? QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                       "border-bottom: 1px solid #d0d0d0; }") +
                            SelectionRules(palette())
                      : QString());
}

void CListCtrl::SetSingleSelection(bool single) {
    style_ = single ? (style_ | LVS_SINGLESEL) : (style_ & ~LVS_SINGLESEL);
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
    if (iconView_ != nullptr) iconView_->setSelectionMode(selectionMode());
}

int CListCtrl::InsertItem(int index, const std::string& text) {
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ui::ToQString(text));
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    for (int c = 0; c < columnCount(); ++c) {
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    }
    if (extendedStyle_ & LVS_EX_CHECKBOXES) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLastCheckRole, item->data(0, Qt::CheckStateRole));
    }
    insertTopLevelItem(index, item);
    ApplyImage(item);
    return index;
}

int CListCtrl::InsertItem(int index, const std::vector<std::string>& texts, DWORD_PTR data,
                          int image) {
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    const int columns = std::max(columnCount(), 1);
    // Filled before it joins the list: the view hears of the whole row once.
    for (int c = 0; c < static_cast<int>(texts.size()) && c < columns; ++c)
        item->setText(c, ui::ToQString(texts[c]));
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    if (image != 0) item->setData(0, kImageRole, image);
    // Left-aligned cells are what the view draws by default: only the others keep theirs.
    for (int c = 0; c < columnCount(); ++c) {
        const auto alignment = Qt::Alignment(headerItem()->textAlignment(c));
        if (alignment != (Qt::AlignLeft | Qt::AlignVCenter)) item->setTextAlignment(c, alignment);
    }
    if (extendedStyle_ & LVS_EX_CHECKBOXES) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLastCheckRole, item->data(0, Qt::CheckStateRole));
    }
    ApplyImage(item);
    insertTopLevelItem(index, item);
    return index;
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
    const int row = InsertItem(index, text);
    topLevelItem(row)->setData(0, kImageRole, image);
    ApplyImage(topLevelItem(row));
    return row;
}

int CListCtrl::InsertItem(const LVITEM* item) {
    if (item == nullptr) return -1;
    const int row = InsertItem(item->iItem, item->mask & LVIF_TEXT ? item->pszText : std::string());
    LVITEM rest = *item;
    rest.iItem = row;
    rest.iSubItem = 0;
    rest.mask &= ~LVIF_TEXT;
    SetItem(&rest);
    return row;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    if (item == nullptr) return FALSE;
    QTreeWidgetItem* row = Row(item->iItem);
    if (row == nullptr) return FALSE;
    if ((item->mask & LVIF_TEXT) && !SetItemText(item->iItem, item->iSubItem, item->pszText)) {
        return FALSE;
    }
    // Images and data belong to the row: the platform gives sub-items none of their own.
    if ((item->mask & LVIF_IMAGE) && item->iSubItem == 0) {
        row->setData(0, kImageRole, item->iImage);
        ApplyImage(row);
    }
    if (item->mask & LVIF_PARAM) SetItemData(item->iItem, static_cast<DWORD_PTR>(item->lParam));
    if (item->mask & LVIF_STATE) SetItemState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItem(int index, int column, UINT mask, const std::string& text, int image,
                        UINT state, UINT stateMask, LPARAM data) {
    LVITEM item;
    item.mask = mask;
    item.iItem = index;
    item.iSubItem = column;
    item.pszText = text;
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = data;
    return SetItem(&item);
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    if (item == nullptr) return FALSE;
    QTreeWidgetItem* row = Row(item->iItem);
    if (row == nullptr) return FALSE;
    if (item->mask & LVIF_TEXT) item->pszText = GetItemText(item->iItem, item->iSubItem);
    if (item->mask & LVIF_IMAGE) {
        const QVariant image = row->data(0, kImageRole);
        item->iImage = image.isValid() ? image.toInt() : 0;
    }
    if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(GetItemData(item->iItem));
    if (item->mask & LVIF_STATE) item->state = GetItemState(item->iItem, item->stateMask);
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int which) {
    CImageList** slot = which == LVSIL_SMALL    ? &smallImages_
                        : which == LVSIL_NORMAL ? &normalImages_
                                                : &stateImages_;
    CImageList* previous = *slot;
    *slot = images;
    if (which == LVSIL_SMALL && images != nullptr && images->IsCreated()) {
        setIconSize(images->ImageSize());
    }
    for (int i = 0; i < topLevelItemCount(); ++i) ApplyImage(topLevelItem(i));
    return previous;
}

CImageList* CListCtrl::GetImageList(int which) const {
    return which == LVSIL_SMALL    ? smallImages_
           : which == LVSIL_NORMAL ? normalImages_
                                   : stateImages_;
}

void CListCtrl::ApplyImage(QTreeWidgetItem* item) const {
    // A row given no image shows image 0, as on the platform.
    const QVariant image = item->data(0, kImageRole);
    const int index = image.isValid() ? image.toInt() : 0;
    QIcon icon;
    // One icon at both sizes: each view picks the size it shows.
    for (const CImageList* list : {smallImages_, normalImages_}) {
        if (list == nullptr) continue;
        const QIcon picture = list->ExtractIcon(index);
        if (!picture.isNull()) icon.addPixmap(picture.pixmap(list->ImageSize()));
    }
    item->setIcon(0, icon);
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
    // The same text again changes nothing on screen, so it is not repainted.
    const QString value = ui::ToQString(text);
    if (item->text(column) != value) item->setText(column, value);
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
    if (iconView_ != nullptr && view_ != LV_VIEW_DETAILS) {
        iconView_->scrollTo(indexFromItem(item));
    }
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
    const int count = topLevelItemCount();
    std::vector<std::pair<QTreeWidgetItem*, LPARAM>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(topLevelItem(i), static_cast<LPARAM>(GetItemData(i)));
    auto sorted = rows;
    // A comparator that never says "equal" would make an unstable sort's result arbitrary.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        return compare(a.second, b.second, static_cast<LPARAM>(sortData)) < 0;
    });
    if (sorted == rows) return TRUE;
    std::vector<QTreeWidgetItem*> selected;
    for (const auto& row : rows)
        if (row.first->isSelected()) selected.push_back(row.first);
    // All rows out and back in at once: one change of the model instead of one per row.
    invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> order;
    order.reserve(count);
    for (const auto& row : sorted) order.push_back(row.first);
    addTopLevelItems(order);
    for (QTreeWidgetItem* item : selected) item->setSelected(true);
    return TRUE;
}

int CListCtrl::KeepItemSorted(int index, PFNLVCOMPARE compare, DWORD_PTR sortData) {
    const int count = topLevelItemCount();
    if (compare == nullptr || index < 0 || index >= count) return index;
    const auto dataAt = [this](int i) { return static_cast<LPARAM>(GetItemData(i)); };
    const auto before = [&](LPARAM a, LPARAM b) {
        return compare(a, b, static_cast<LPARAM>(sortData)) < 0;
    };
    const LPARAM changed = dataAt(index);
    if ((index == 0 || !before(changed, dataAt(index - 1))) &&
        (index + 1 >= count || !before(dataAt(index + 1), changed)))
        return index;
    // Binary searches among the other rows (the list without this one).
    const auto other = [&](int p) { return dataAt(p < index ? p : p + 1); };
    int low = 0, high = count - 1;
    while (low < high) {  // the first other row not before the changed one
        const int middle = (low + high) / 2;
        if (before(other(middle), changed))
            low = middle + 1;
        else
            high = middle;
    }
    const int lower = low;
    high = count - 1;
    while (low < high) {  // the first other row after it
        const int middle = (low + high) / 2;
        if (!before(changed, other(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    const int target = std::clamp(index, lower, low);
    MoveItem(index, target);
    return target;
}

BOOL CListCtrl::MoveItem(int from, int to) {
    const int count = topLevelItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count) return FALSE;
    if (from == to) return TRUE;
    const bool selected = topLevelItem(from)->isSelected();
    QTreeWidgetItem* item = takeTopLevelItem(from);
    insertTopLevelItem(to, item);
    item->setSelected(selected);
    return TRUE;
}

void CListCtrl::Redraw() {
    viewport()->update();
    if (iconView_ != nullptr) iconView_->viewport()->update();
}

BOOL CListCtrl::SetBkColor(COLORREF colour) {
    bkColour_ = colour;
    Redraw();
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF colour) {
    textColour_ = colour;
    Redraw();
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF colour) {
    textBkColour_ = colour;
    Redraw();
    return TRUE;
}

BOOL CListCtrl::SetBkImage(const LVBKIMAGE* image) {
    if (image == nullptr) return FALSE;
    if ((image->ulFlags & 0x0F) == LVBKIF_SOURCE_NONE) {
        bkImage_ = LVBKIMAGE{};
        bkPicture_ = QPixmap();
        Redraw();
        return TRUE;
    }
    if ((image->ulFlags & 0x0F) != LVBKIF_SOURCE_URL) return FALSE;
    // By its content, not its name: a picture saved under another extension still shows.
    QImageReader reader(ui::ToQString(image->pszImage));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return FALSE;
    bkImage_ = *image;
    bkPicture_ = QPixmap::fromImage(picture);
    Redraw();
    return TRUE;
}

BOOL CListCtrl::SetBkImage(const std::string& path, BOOL tile, int xOffsetPercent,
                           int yOffsetPercent) {
    LVBKIMAGE image;
    image.ulFlags = LVBKIF_SOURCE_URL | (tile ? LVBKIF_STYLE_TILE : LVBKIF_STYLE_NORMAL);
    image.pszImage = path;
    image.xOffsetPercent = xOffsetPercent;
    image.yOffsetPercent = yOffsetPercent;
    return SetBkImage(&image);
}

BOOL CListCtrl::GetBkImage(LVBKIMAGE* image) const {
    if (image == nullptr) return FALSE;
    *image = bkImage_;
    return TRUE;
}

void CListCtrl::PaintBackground(QPainter& painter, const QRect& area) const {
    if (bkColour_ != CLR_NONE) painter.fillRect(area, QtColour(bkColour_));
    if (bkPicture_.isNull()) return;
    if (bkImage_.ulFlags & LVBKIF_STYLE_TILE) {
        painter.drawTiledPixmap(area, bkPicture_);
        return;
    }
    const QSize room = area.size() - bkPicture_.size();
    const QPoint at(area.left() + std::max(room.width(), 0) * bkImage_.xOffsetPercent / 100,
                    area.top() + std::max(room.height(), 0) * bkImage_.yOffsetPercent / 100);
    painter.drawPixmap(at, bkPicture_);
}

void CListCtrl::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        PaintBackground(painter, viewport()->rect());
    }
    QTreeWidget::paintEvent(event);
}

DWORD CListCtrl::SetView(DWORD view) {
    const DWORD previous = view_;
    view_ = view & LVS_TYPEMASK;
    style_ = (style_ & ~LVS_TYPEMASK) | view_;
    if (view_ == LV_VIEW_DETAILS) {
        if (iconView_ != nullptr) iconView_->hide();
        setFocusProxy(nullptr);
        if (columns_ == 0) setColumnCount(0);
        return previous;
    }
    // Column 0 holds the names the other views show, columns or not.
    if (columnCount() == 0) setColumnCount(1);
    if (iconView_ == nullptr) {
        auto* icons = new IconListView(this);
        icons->setModel(model());
        // One selection for both views.
        QItemSelectionModel* own = icons->selectionModel();
        icons->setSelectionModel(selectionModel());
        delete own;
        icons->setSelectionMode(selectionMode());
        icons->setItemDelegate(itemDelegate());
        const auto rowOf = [](const QModelIndex& index) {
            return index.isValid() ? index.row() : -1;
        };
        connect(icons, &QListView::clicked, this, [this, rowOf](const QModelIndex& index) {
            if (onClick) onClick(rowOf(index));
        });
        connect(icons, &QListView::doubleClicked, this, [this, rowOf](const QModelIndex& index) {
            if (onDoubleClick) onDoubleClick(rowOf(index));
        });
        connect(icons, &QListView::entered, this, [this, rowOf](const QModelIndex& index) {
            if (!(extendedStyle_ & LVS_EX_TRACKSELECT)) return;
            // Hover selection: the row under the pointer is the hot and the selected one.
            hotItem_ = rowOf(index);
            if (hotItem_ >= 0) {
                selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            }
        });
        connect(icons, &QListView::viewportEntered, this, [this] { hotItem_ = -1; });
        iconView_ = icons;
    }
    const bool icon = view_ == LV_VIEW_ICON;
    iconView_->setViewMode(icon ? QListView::IconMode : QListView::ListMode);
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setWrapping(true);
    // Icons line up in rows from the top, or in columns from the left; a list in columns.
    const bool columns = view_ == LV_VIEW_LIST || (icon && (style_ & LVS_ALIGNLEFT));
    iconView_->setFlow(columns ? QListView::TopToBottom : QListView::LeftToRight);
    const CImageList* images = icon ? normalImages_ : smallImages_;
    iconView_->setIconSize(images != nullptr && images->IsCreated()
                               ? images->ImageSize()
                               : (icon ? QSize(32, 32) : QSize(16, 16)));
    iconView_->setGridSize(
        icon ? QSize(iconView_->iconSize().width() + 44, iconView_->iconSize().height() + 36)
             : QSize());
    iconView_->setSpacing(icon ? 0 : 2);
    iconView_->setGeometry(rect());
    iconView_->show();
    iconView_->raise();
    setFocusProxy(iconView_);
    return previous;
}

void CListCtrl::ModifyStyle(DWORD remove, DWORD add) {
    style_ = (style_ & ~remove) | add;
    SetSingleSelection((style_ & LVS_SINGLESEL) != 0);
    header_->setVisible(!(style_ & LVS_NOCOLUMNHEADER));
    header_->setSectionsClickable(!(style_ & LVS_NOSORTHEADER));
    SetView(style_ & LVS_TYPEMASK);
}

void CListCtrl::CharsTyped(const QKeyEvent* event) {
    if (onKeyDown) {
        if (const UINT key = ui::VirtualKeyOf(event); key != 0) onKeyDown(key);
    }
    if (!onChar) return;
    for (QChar c : event->text()) onChar(c.unicode());
}

void CListCtrl::keyPressEvent(QKeyEvent* event) {
    CharsTyped(event);
    QTreeWidget::keyPressEvent(event);
}

void CListCtrl::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    if (iconView_ != nullptr) iconView_->setGeometry(rect());
}
