#include "common_controls/ColorButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <initializer_list>

#include "ui/dialog.h"
#include "ui/qt_text.h"
#include "ui/resources.h"
#include "ui/wnd.h"

namespace {

QColor Colour(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF Ref(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

COLORREF SystemFace() { return Ref(QApplication::palette().color(QPalette::Button)); }
COLORREF SystemText() { return Ref(QApplication::palette().color(QPalette::ButtonText)); }

// A line through the points, each segment without its last pixel, as the system draws one.
void Polyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points) {
    painter.setPen(Qt::NoPen);
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to != points.end(); from = to++) {
        const QPoint step((to->x() > from->x()) - (to->x() < from->x()),
                          (to->y() > from->y()) - (to->y() < from->y()));
        for (QPoint at = *from; at != *to; at += step)
            painter.fillRect(at.x(), at.y(), 1, 1, colour);
    }
}

// The one-pixel frame just inside the rectangle from (l, t) to (r, b), r and b outside it.
void Frame(QPainter& painter, const QColor& colour, int l, int t, int r, int b) {
    painter.fillRect(l, t, r - l, 1, colour);
    painter.fillRect(l, b - 1, r - l, 1, colour);
    painter.fillRect(l, t, 1, b - t, colour);
    painter.fillRect(r - 1, t, 1, b - t, colour);
}

QPixmap IconPixmap(UINT id) {
    const auto icon = ui::LoadIconResource(id);
    if (!icon || icon->isNull()) return {};
    const QList<QSize> sizes = icon->availableSizes();
    return icon->pixmap(sizes.isEmpty() ? QSize(32, 32) : sizes.first());
}

}  // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent),
      inactiveBg_(SystemFace()),
      activeBg_(inactiveBg_),
      inactiveFg_(SystemText()),
      activeFg_(inactiveFg_) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

BOOL CColorButton::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    QWidget* control = parent->GetDlgItem(static_cast<int>(id));
    if (control == this) return TRUE;
    auto* original = qobject_cast<QPushButton*>(control);
    if (!original) return FALSE;
    default_ = original->isDefault() ? TRUE : FALSE;
    QWidget* owner = original->parentWidget();
    setParent(owner);
    setText(original->text());
    setIcon(original->icon());
    setEnabled(original->isEnabled());
    setGeometry(original->geometry());
    setFocusPolicy(original->focusPolicy());
    setDefault(original->isDefault());
    if (owner && owner->layout()) owner->layout()->replaceWidget(original, this);
    // The hidden original keeps routing the command of its id.
    ui::SetControlId(original, 0);
    ui::SetControlId(this, static_cast<int>(id));
    connect(this, &QPushButton::clicked, original, &QPushButton::click);
    original->hide();
    show();
    Redraw();
    return TRUE;
}

void CColorButton::LoadIcons(UINT activeId, UINT inactiveId) {
    activeIcon_ = IconPixmap(activeId);
    inactiveIcon_ = inactiveId != 0 ? IconPixmap(inactiveId) : activeIcon_;
    iconSize_ = activeIcon_.isNull() ? QSize() : activeIcon_.size();
    Redraw();
}

BOOL CColorButton::SetHoverCursor(int cursorId) {
    cursor_.reset();
    unsetCursor();
    if (cursorId == -1) return TRUE;
    auto cursor = ui::LoadCursorResource(static_cast<UINT>(cursorId));
    if (!cursor) return FALSE;
    cursor_ = *cursor;
    setCursor(*cursor_);
    return TRUE;
}

void CColorButton::ResetInactiveBkColor(BOOL repaint) { SetInactiveBgColor(SystemFace(), repaint); }
void CColorButton::ResetInactiveTextColor(BOOL repaint) {
    SetInactiveFgColor(SystemText(), repaint);
}
void CColorButton::ResetActiveBkColor(BOOL repaint) { SetActiveBgColor(SystemFace(), repaint); }
void CColorButton::ResetActiveTextColor(BOOL repaint) { SetActiveFgColor(SystemText(), repaint); }

void CColorButton::SetAlign(int align) {
    align_ = align == kAlignLeft ? kAlignLeft : kAlignAbove;
    if (align_ == kAlignAbove) Redraw();
}

void CColorButton::SetShowText(BOOL show) {
    showText_ = show ? TRUE : FALSE;
    Redraw();
}

void CColorButton::SetInactiveBgColor(COLORREF colour, BOOL redraw) {
    inactiveBg_ = colour;
    if (redraw == 1) Redraw();
}

void CColorButton::SetActiveBgColor(COLORREF colour, BOOL redraw) {
    activeBg_ = colour;
    if (redraw == 1) Redraw();
}

void CColorButton::SetInactiveFgColor(COLORREF colour, BOOL redraw) {
    inactiveFg_ = colour;
    if (redraw == 1) Redraw();
}

void CColorButton::SetActiveFgColor(COLORREF colour, BOOL redraw) {
    activeFg_ = colour;
    if (redraw == 1) Redraw();
}

void CColorButton::SetTransparent() {
    transparent_ = true;
    parentPiece_.reset();  // copied at the next paint
    setAttribute(Qt::WA_NoSystemBackground);
}

void CColorButton::SetTooltipText(const std::string& text) { setToolTip(ui::ToQString(text)); }

void CColorButton::SetImage(const QPixmap& image) {
    activeIcon_ = inactiveIcon_ = image;
    iconSize_ = image.isNull() ? QSize() : image.size();
    Redraw();
}

void CColorButton::SetFlat(BOOL flat) {
    flat_ = flat != FALSE;
    Redraw();
}

void CColorButton::SetDrawBorder(BOOL draw, BOOL redraw) {
    drawBorder_ = draw != FALSE;
    if (redraw == 1) Redraw();
}

void CColorButton::SetFlatFocus(BOOL focus, BOOL redraw) {
    flatFocus_ = focus != FALSE;
    if (redraw == 1) Redraw();
}

void CColorButton::Redraw() {
    ++redraws_;
    repaint();
}

void CColorButton::CaptureParent() {
    QWidget* owner = parentWidget();
    if (!owner) return;
    // The parent's own picture under the button, without its controls.
    QPixmap piece(size());
    piece.fill(Qt::transparent);
    capturing_ = true;
    owner->render(&piece, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    capturing_ = false;
    parentPiece_ = piece;
}

void CColorButton::PointerAt(bool leftDown) {
    // Every position over the button gives it the keyboard focus.
    if (focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::MouseFocusReason);
    if (leftDown && !mouseOver_) return;
    if (!flat_) return;
    // Over it already: the events come only while the pointer is, so nothing changes.
    if (mouseOver_) return;
    if (QApplication::activeWindow() != nullptr && parentWidget() != nullptr) {
        mouseOver_ = true;
        Redraw();
    }
}

void CColorButton::ClearMouseOver() {
    if (!mouseOver_) return;
    mouseOver_ = false;
    Redraw();
}

void CColorButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (rect().contains(event->position().toPoint())) {
        PointerAt(event->buttons() & Qt::LeftButton);
    } else {
        ClearMouseOver();
    }
}

void CColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // (2)
    mousePressEvent(event);
}

void CColorButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    PointerAt(QApplication::mouseButtons() & Qt::LeftButton);
}

void CColorButton::leaveEvent(QEvent* event) {
    // (1) The pointer is over another window now, whichever.
    ClearMouseOver();
    QPushButton::leaveEvent(event);
}

void CColorButton::focusOutEvent(QFocusEvent* event) {
    if (flat_ && mouseOver_) ClearMouseOver();
    QPushButton::focusOutEvent(event);
}

void CColorButton::resizeEvent(QResizeEvent* event) {
    parentPiece_.reset();
    QPushButton::resizeEvent(event);
}

void CColorButton::paintEvent(QPaintEvent*) {
    if (capturing_) return;
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool active = mouseOver_ || pressed;
    const int width = this->width(), height = this->height();
    int l = 0, t = 0, r = width, b = height;

    if (!flat_ && (focused || default_)) {
        Frame(painter, Qt::black, l, t, r, b);
        ++l, ++t, --r, --b;
    }

    if (transparent_) {
        if (!parentPiece_) CaptureParent();
        if (parentPiece_) painter.drawPixmap(0, 0, *parentPiece_);
    } else {
        painter.fillRect(l, t, r - l, b - t, Colour(active ? activeBg_ : inactiveBg_));
    }

    const QColor highlight = colours.color(QPalette::Light);
    const QColor light = colours.color(QPalette::Midlight);
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor darkShadow = colours.color(QPalette::Shadow);
    if (pressed && !flat_) {
        Frame(painter, shadow, l, t, r, b);
    } else if (pressed && drawBorder_) {
        Polyline(painter, shadow, {{l, b - 1}, {l, t}, {r, t}});
        Polyline(painter, highlight, {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
    } else if (!pressed && !flat_) {
        Polyline(painter, highlight, {{l, b - 1}, {l, t}, {r, t}});
        Polyline(painter, light, {{l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1}});
        Polyline(painter, darkShadow, {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
        Polyline(painter, shadow, {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}});
    } else if (!pressed && mouseOver_ && drawBorder_) {
        Polyline(painter, highlight, {{l, b - 1}, {l, t}, {r, t}});
        Polyline(painter, shadow, {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
    }

    const QString caption = showText_ ? text() : QString();
    // Both start from the whole button, as it was before any frame.
    QRect captionRect(0, 0, width, height);
    QPixmap picture = active ? activeIcon_ : inactiveIcon_;
    if (picture.isNull() && !icon().isNull()) picture = icon().pixmap(iconSize());
    if (!picture.isNull()) {
        const int iconWidth = iconSize_.isValid() ? iconSize_.width() : picture.width();
        const int iconHeight = iconSize_.isValid() ? iconSize_.height() : picture.height();
        QPoint at;
        if (align_ == kAlignLeft) {
            if (!caption.isEmpty()) {
                at.setX(3);
                captionRect.setLeft(captionRect.left() + iconWidth + 3);
            } else {
                at.setX((width - iconWidth) / 2);
            }
            at.setY((height - iconHeight) / 2);
        } else {
            at.setX((width - iconWidth) / 2);
            if (!caption.isEmpty()) {
                at.setY(3);
                captionRect.setTop(captionRect.top() + iconHeight + 3);
            } else {
                at.setY(3 + (height - 3 - iconHeight) / 2);
            }
        }
        if (pressed) at += QPoint(1, 1);
        if (!isEnabled()) picture = QIcon(picture).pixmap(picture.size(), QIcon::Disabled);
        painter.drawPixmap(QRect(at, QSize(iconWidth, iconHeight)), picture);
    }

    if (!caption.isEmpty()) {
        if (pressed) captionRect.translate(1, 1);
        painter.setFont(font());
        const QSize measured =
            QFontMetrics(font()).size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
        const QRect centred(captionRect.left() + (captionRect.width() - measured.width()) / 2,
                            captionRect.top() + (captionRect.height() - measured.height()) / 2,
                            measured.width(), measured.height());
        painter.setPen(isEnabled() ? Colour(active ? activeFg_ : inactiveFg_)
                                   : colours.color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(centred, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                         caption);
    }

    if (focused && (!flat_ || flatFocus_)) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(l + 3, t + 3, r - l - 6, b - t - 6);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
