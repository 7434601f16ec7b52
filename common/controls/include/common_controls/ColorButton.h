// An owner-drawn push button: its own colours for the normal and the active state (under the
// pointer or pressed), an optional image left of or above the caption, an optional cursor and
// tip, and a transparent mode that shows the parent's picture beneath it.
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
    // Image placement: left of the caption (centred without one), or above it.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignAbove = 1;

    explicit CColorButton(QWidget* parent = nullptr);

    // Takes the place of the dialog's button of this id: its text, place, id and command.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    void SetAlign(int align);
    void SetShowText(BOOL show);
    void SetInactiveBgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetActiveBgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetInactiveFgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetActiveFgColor(COLORREF colour, BOOL redraw = TRUE);
    void SetTransparent();
    // The cursor resource id, or -1 for none; false when the resource cannot be loaded.
    BOOL SetBtnCursor(int cursorId);
    void SetTooltipText(const std::string& text);
    void SetImage(const QPixmap& image);
    void SetFlat(BOOL flat);

    int GetAlign() const { return align_; }
    BOOL GetShowText() const { return showText_; }
    COLORREF GetInactiveBgColor() const { return inactiveBg_; }
    COLORREF GetActiveBgColor() const { return activeBg_; }
    bool IsTransparent() const { return transparent_; }
    bool IsActive() const { return hover_ || isDown(); }
    // How many redraws the setters asked for; for tests of their rules.
    int RedrawCount() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    void CaptureParent();

    int align_ = kAlignAbove;
    BOOL showText_ = TRUE;
    COLORREF inactiveBg_, activeBg_, inactiveFg_, activeFg_;
    bool hover_ = false;
    bool flat_ = false;
    bool transparent_ = false;
    bool capturing_ = false;
    std::optional<QPixmap> parentPiece_;
    QPixmap image_;
    std::optional<QCursor> cursor_;
    int redraws_ = 0;
};
