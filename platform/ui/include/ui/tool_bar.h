// A toolbar of command buttons, some with a drop-down arrow.
//
// (1) A button's click is the command of its id, run through the frame like a menu item: the
//     update handlers may disable it, and a disabled button does nothing.
// (2) A drop-down button (TBSTYLE_DROPDOWN with TBSTYLE_EX_DRAWDDARROWS) has two parts: the
//     button runs its command, the arrow sends the drop-down notification (onDropDown) with the
//     button's rectangle. BTNS_WHOLEDROPDOWN sends the notification from the whole button.
// (3) Buttons take their images by position: the n-th button that is not a separator shows
//     image n of the normal list, and image n of the hot list while the pointer is over it.
#pragma once

#include <QRect>
#include <QSize>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

#include "ui/win_types.h"

class CImageList;
class CWnd;
class QAction;
class QToolButton;

inline constexpr UINT ID_SEPARATOR = 0;

// Styles of the bar, as the frame gives them.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0200;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0400;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
// Styles of the control.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
// Styles of a button.
inline constexpr UINT TBSTYLE_BUTTON = 0x0000;
inline constexpr UINT TBSTYLE_SEP = 0x0001;
inline constexpr UINT TBSTYLE_CHECK = 0x0002;
inline constexpr UINT TBSTYLE_DROPDOWN = 0x0008;
inline constexpr UINT TBSTYLE_AUTOSIZE = 0x0010;
inline constexpr UINT BTNS_WHOLEDROPDOWN = 0x0080;
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;

class CToolBar : public QToolBar {
public:
    explicit CToolBar(QWidget* parent = nullptr);
    ~CToolBar() override;

    // The parent runs the commands (1); a frame also updates the buttons at idle.
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP);
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP) {
        return CreateEx(parent, TBSTYLE_FLAT, style);
    }
    // Replaces the buttons: one per id, ID_SEPARATOR for a separator.
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    BOOL SetButtonText(int index, const std::string& text);
    std::string GetButtonText(int index) const;
    void SetButtonStyle(int index, UINT style);
    UINT GetButtonStyle(int index) const;
    // The button's rectangle in the bar's coordinates.
    void GetItemRect(int index, QRect* rect) const;
    void SetSizes(const QSize& button, const QSize& image);
    void SetBarStyle(DWORD style);
    DWORD GetBarStyle() const { return barStyle_; }

    // What the platform keeps in the bar's control.
    CToolBar& GetToolBarCtrl() { return *this; }
    BOOL SetButtonWidth(int minWidth, int maxWidth);
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return extendedStyle_; }
    void SetImageList(CImageList* images);
    void SetHotImageList(CImageList* images);
    CImageList* GetImageList() const { return images_; }

    // The button widget of index, for layouts and tests.
    QToolButton* ButtonWidget(int index) const;

    // (2): the command id and the button's rectangle in the bar's coordinates.
    std::function<void(UINT id, const QRect& button)> onDropDown;

private:
    struct Button {
        UINT id;
        UINT style;
        QAction* action;  // null for a separator
        QToolButton* widget;
        QAction* holder;  // the bar's entry
    };
    void ApplyButtonStyle(Button& button);
    void ApplyImages();
    void ApplySizes(Button& button);
    void RunCommand(UINT id);
    void ShowFlyBy(UINT id);

    CWnd* parent_ = nullptr;
    std::vector<Button> buttons_;
    CImageList* images_ = nullptr;
    CImageList* hotImages_ = nullptr;
    DWORD controlStyle_ = TBSTYLE_FLAT;
    DWORD barStyle_ = 0;
    DWORD extendedStyle_ = 0;
    int minWidth_ = 0;
    int maxWidth_ = QWIDGETSIZE_MAX;
};
