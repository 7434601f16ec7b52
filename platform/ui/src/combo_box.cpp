/*
 * Gives QComboBox an interface of indexes, error codes and UTF-8 texts. The entries live in the Qt
 * model, with each entry's data value beside its text, so inserting or deleting moves both
 * together. Additions go through InsertString, and both kinds of search go through Find.
 */
#include "ui/combo_box.h"

#include <QLineEdit>

#include "text/compare.h"
#include "text/gbk.h"
#include "ui/edit_limits.h"
#include "ui/qt_text.h"

namespace {

// Kept apart from Qt::UserRole, the role Qt's own itemData uses by default.
constexpr int kDataRole = Qt::UserRole + 1;

// ASCII letters folded, every other character as it is.
QString FoldAscii(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        // An upper-case ASCII letter lies 32 below its lower-case form: 'A' is 65, 'a' is 97.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    }
    return folded;
}

// The GBK form for ordering; a text GBK cannot hold keeps its UTF-8 bytes.
std::string SortKey(const std::string& utf8) { return text::TryGbkFromUtf8(utf8).value_or(utf8); }

}  // namespace

CComboBox::CComboBox(QWidget* parent, DWORD style) : QComboBox(parent), style_(style) {
    setInsertPolicy(QComboBox::NoInsert);
    ApplyStyle();
}

void CComboBox::ModifyStyle(DWORD remove, DWORD add) {
    style_ = (style_ & ~remove) | add;
    ApplyStyle();
}

void CComboBox::ApplyStyle() {
    const DWORD kind = style_ & 0x0003;
    setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // Qt gives a box that becomes editable a completer, so it is removed after setEditable, at
    // every style change.
    if (isEditable()) setCompleter(nullptr);  // (3)
}

int CComboBox::AddString(const std::string& text) {
    if (!(style_ & CBS_SORT)) return InsertString(-1, text);
    // (1): after every entry that is not greater, so equal texts keep their order of adding.
    const std::string key = SortKey(text);
    // The walk relies on the entries being in key order already. With A, B, B, C in the list, a
    // new B stops at 3, before C.
    int at = 0;
    while (at < count() && text::CompareBytes(SortKey(GetLBText(at)), key) <= 0) ++at;
    return InsertString(at, text);
}

int CComboBox::InsertString(int index, const std::string& text) {
    // -1 appends, and so does an index equal to the count.
    if (index < -1 || index > count()) return CB_ERR;
    const int at = index == -1 ? count() : index;
    // Inserting keeps what the box shows: no entry becomes selected by it.
    const int selected = currentIndex();
    // Saved because setCurrentIndex below overwrites what the operator has typed.
    const QString typed = isEditable() ? currentText() : QString();
    const QSignalBlocker quiet(this);
    insertItem(at, ui::ToQString(text));
    setItemData(at, QVariant::fromValue<qulonglong>(0), kDataRole);
    // An entry at or after the new one moves down by one. With 2 selected, inserting at 1 selects
    // 3, inserting at 3 leaves 2; no selection (-1) stays none.
    setCurrentIndex(selected >= at && selected != -1 ? selected + 1 : selected);
    if (isEditable()) setEditText(typed);
    return at;
}

int CComboBox::DeleteString(UINT index) {
    // A negative index turns into a huge unsigned value and is refused here too.
    if (index >= static_cast<UINT>(count())) return CB_ERR;
    removeItem(static_cast<int>(index));
    return count();
}

void CComboBox::ResetContent() { clear(); }

int CComboBox::SetCurSel(int index) {
    if (index < 0 || index >= count()) {
        // Any index out of range clears the selection, so -1 deselects, though the result is still
        // CB_ERR.
        setCurrentIndex(-1);
        return CB_ERR;
    }
    setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, std::string& text) const {
    if (index < 0 || index >= count()) return CB_ERR;
    text = ui::ToUtf8(itemText(index));
    // The length counts UTF-8 bytes, not characters.
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int index) const {
    std::string text;
    GetLBText(index, text);
    return text;
}

int CComboBox::Find(int startAfter, const std::string& text, bool whole) const {
    const int n = count();
    if (n == 0) return CB_ERR;
    const QString key = FoldAscii(ui::ToQString(text));
    // The search starts after the given entry and wraps round, so that entry is tried last. With 5
    // entries and startAfter 3 the order is 4, 0, 1, 2, 3.
    const int first = startAfter < 0 || startAfter >= n ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const QString entry = FoldAscii(itemText(i));
        if (whole ? entry == key : entry.startsWith(key)) return i;
    }
    return CB_ERR;
}

int CComboBox::FindString(int startAfter, const std::string& prefix) const {
    return Find(startAfter, prefix, false);
}

int CComboBox::FindStringExact(int startAfter, const std::string& text) const {
    return Find(startAfter, text, true);
}

int CComboBox::SelectString(int startAfter, const std::string& prefix) {
    const int found = FindString(startAfter, prefix);
    // Without a match the selection stays as it was.
    if (found != CB_ERR) setCurrentIndex(found);
    return found;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    if (index < 0 || index >= count()) return CB_ERR;
    setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    if (index < 0 || index >= count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(itemData(index, kDataRole).toULongLong());
}

BOOL CComboBox::LimitText(int maxBytes) {
    // Only an editable box has a line edit to limit.
    if (lineEdit() == nullptr || maxBytes < 0) return FALSE;
    ui::LimitEditBytes(lineEdit(), static_cast<std::size_t>(maxBytes));
    return TRUE;
}
