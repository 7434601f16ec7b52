// A row of tabs that holds no pages: the program shows what a tab stands for itself.
//
// (1) onSelChanging runs before the operator moves to another tab and may refuse it (TRUE);
//     onSelChange runs after. SetCurSel by the program notifies neither, as the platform's
//     tab control does not.
// (2) Tabs take icons by index from the control's image list.
#pragma once

#include <QTabBar>

#include <functional>
#include <string>

#include "ui/win_types.h"

class CImageList;

inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
    UINT mask = TCIF_TEXT;
    std::string pszText;  // UTF-8
    int iImage = -1;
    LPARAM lParam = 0;
};

class CTabCtrl : public QTabBar {
public:
    explicit CTabCtrl(QWidget* parent = nullptr);

    void ModifyStyle(DWORD remove, DWORD add);
    // The index the tab got; at or past the end appends.
    int InsertItem(int index, const std::string& text, int image = -1);
    int InsertItem(int index, const TCITEM* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const { return count(); }
    BOOL GetItem(int index, TCITEM* item) const;
    BOOL SetItem(int index, const TCITEM* item);
    // -1 when there is no tab.
    int GetCurSel() const { return currentIndex(); }
    // (1): the previous selection, -1 for none or an index out of range.
    int SetCurSel(int index);
    void SetImageList(CImageList* images);
    CImageList* GetImageList() const { return images_; }
    // Every tab of this size.
    void SetItemSize(const QSize& size);

    // (1)
    std::function<BOOL()> onSelChanging;
    std::function<void()> onSelChange;

protected:
    QSize tabSizeHint(int index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MoveByOperator(int index);
    void ApplyImage(int index);

    CImageList* images_ = nullptr;
    QSize itemSize_;
};
