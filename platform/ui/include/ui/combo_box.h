// A combo box as the programs use it: a drop-down list or an editable box, sorted or in the
// order the program gives.
//
// (1) CBS_SORT keeps the entries in the order of their GBK bytes (text::CompareBytes), as the
//     programs compare texts; AddString puts an entry in its place, InsertString where the
//     program says.
// (2) FindString and SelectString look for the first entry after startAfter, going round to
//     the top, that begins with the text, ASCII letters in either case; FindStringExact wants
//     the whole text.
// (3) An editable box (CBS_DROPDOWN) keeps what the operator types: it completes nothing and
//     adds nothing to the list.
#pragma once

#include <QComboBox>

#include <string>

#include "ui/win_types.h"

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr int CB_ERR = -1;

class CComboBox : public QComboBox {
public:
    explicit CComboBox(QWidget* parent = nullptr, DWORD style = CBS_DROPDOWNLIST);

    void ModifyStyle(DWORD remove, DWORD add);
    DWORD GetStyle() const { return style_; }

    // The index the entry got (1).
    int AddString(const std::string& text);
    // At index; -1 appends.
    int InsertString(int index, const std::string& text);
    // The number of entries left, CB_ERR for an index out of range.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const { return count(); }
    int GetCurSel() const { return currentIndex(); }
    // CB_ERR for -1 (which clears the selection) or an index out of range.
    int SetCurSel(int index);
    int GetLBText(int index, std::string& text) const;
    std::string GetLBText(int index) const;
    // (2)
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    // Selects the entry FindString finds; the selection stays when there is none.
    int SelectString(int startAfter, const std::string& prefix);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // The typed text of an editable box, at most maxBytes of GBK (0: no limit).
    BOOL LimitText(int maxBytes);

private:
    int Find(int startAfter, const std::string& text, bool whole) const;
    void ApplyStyle();

    DWORD style_;
};
