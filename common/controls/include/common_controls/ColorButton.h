// An owner-drawn push button: flat until the pointer is over it, raised with a thin border
// while it is, sunken while pressed; its own colours for the normal and the active state (under
// the pointer or pressed), an icon left of or above the caption, an optional cursor and tip,
// and a mode that shows the parent's picture beneath it. Qt's own double buffering stands for
// the off-screen picture each paint is drawn into.
//
// (1) The pointer lights a flat button only when it comes in without the left button held (a
//     drag from elsewhere does not), and the light goes when the pointer is over another window,
//     also one outside the dialog, or the button loses the keyboard focus.
// (2) A double click is two presses: the second click is a press like the first.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include <optional>
#include <string>

#include "ui/win_types.h"

class CWnd;

class CColorButton : public QPushButton {
public:
    // Icon placement: left of the caption (centred without one), or above it.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignAbove = 1;

    explicit CColorButton(QWidget* parent = nullptr);

    // Takes the place of the dialog's button of this id: its text, place, id, default flag and
    // command.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // The program's icons: active, and inactive or 0 for the same; their size is the active
    // icon's. Redraws at once.
    void LoadIcons(UINT activeId, UINT inactiveId = 0);
    // The cursor resource id, or -1 for none; false when the resource cannot be loaded.
    BOOL SetHoverCursor(int cursorId);
    BOOL SetBtnCursor(int cursorId) { return SetHoverCursor(cursorId); }
    // Back to the system's button face and button text colours; repaint 1 redraws.
    void ResetInactiveBkColor(BOOL repaint = TRUE);
    void ResetInactiveTextColor(BOOL repaint = TRUE);
    void ResetActiveBkColor(BOOL repaint = TRUE);
    void ResetActiveTextColor(BOOL repaint = TRUE);

    void SetAlign(int align);
    void SetShowText(BOOL show);
    void SetInactiveBgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetActiveBgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetInactiveFgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetActiveFgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetTransparent();
    void SetTooltipText(const std::string& text);
    // One picture for both states.
    void SetImage(const QPixmap& image);
    void SetFlat(BOOL flat);
    void SetDrawBorder(BOOL draw, BOOL redraw = TRUE);
    void SetFlatFocus(BOOL focus, BOOL redraw = TRUE);

    int GetAlign() const { return align_; }
    BOOL GetShowText() const { return showText_; }
    BOOL GetFlat() const { return flat_; }
    COLORREF GetInactiveBkColor() const { return inactiveBg_; }
    COLORREF GetInactiveTextColor() const { return inactiveFg_; }
    COLORREF GetActiveBkColor() const { return activeBg_; }
    COLORREF GetActiveTextColor() const { return activeFg_; }
    COLORREF GetInactiveBgColor() const { return inactiveBg_; }
    COLORREF GetActiveBgColor() const { return activeBg_; }
    BOOL GetDefault() const { return default_; }
    bool IsTransparent() const { return transparent_; }
    bool IsMouseOver() const { return mouseOver_; }
    bool IsActive() const { return mouseOver_ || isDown(); }
    QSize IconSize() const { return iconSize_; }
    // How many redraws the setters asked for; for tests of their rules.
    int RedrawCount() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    void CaptureParent();
    // (1) The pointer over the button, the left button held or not.
    void PointerAt(bool leftDown);
    void ClearMouseOver();

    int align_ = kAlignAbove;
    BOOL showText_ = TRUE;
    BOOL flat_ = TRUE;
    BOOL drawBorder_ = TRUE;
    BOOL flatFocus_ = FALSE;
    BOOL default_ = FALSE;
    bool mouseOver_ = false;
    COLORREF inactiveBg_, activeBg_, inactiveFg_, activeFg_;
    bool transparent_ = false;
    bool capturing_ = false;
    std::optional<QPixmap> parentPiece_;
    QPixmap activeIcon_, inactiveIcon_;
    QSize iconSize_;
    std::optional<QCursor> cursor_;
    int redraws_ = 0;
};
