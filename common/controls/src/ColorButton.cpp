#include "common_controls/ColorButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "ui/dialog.h"
#include "ui/qt_text.h"
#include "ui/resources.h"
#include "ui/wnd.h"

namespace {

QColor Colour(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF Ref(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

}  // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent),
      inactiveBg_(Ref(QApplication::palette().color(QPalette::Button))),
      activeBg_(inactiveBg_),
      inactiveFg_(Ref(QApplication::palette().color(QPalette::ButtonText))),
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
    QWidget* owner = original->parentWidget();
    setParent(owner);
    setText(original->text());
    setIcon(original->icon());
    setEnabled(original->isEnabled());
    setGeometry(original->geometry());
    setFocusPolicy(original->focusPolicy());
    if (owner && owner->layout()) owner->layout()->replaceWidget(original, this);
    // The hidden original keeps routing the command of its id.
    ui::SetControlId(original, 0);
    ui::SetControlId(this, static_cast<int>(id));
    connect(this, &QPushButton::clicked, original, &QPushButton::click);
    original->hide();
    show();
    return TRUE;
}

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

BOOL CColorButton::SetBtnCursor(int cursorId) {
    cursor_.reset();
    unsetCursor();
    if (cursorId == -1) return TRUE;
    auto cursor = ui::LoadCursorResource(static_cast<UINT>(cursorId));
    if (!cursor) return FALSE;
    cursor_ = *cursor;
    setCursor(*cursor_);
    return TRUE;
}

void CColorButton::SetTooltipText(const std::string& text) { setToolTip(ui::ToQString(text)); }

void CColorButton::SetImage(const QPixmap& image) {
    image_ = image;
    Redraw();
}

void CColorButton::SetFlat(BOOL flat) {
    flat_ = flat != FALSE;
    Redraw();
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

void CColorButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    QPushButton::enterEvent(event);
    update();
}

void CColorButton::leaveEvent(QEvent* event) {
    hover_ = false;
    QPushButton::leaveEvent(event);
    update();
}

void CColorButton::resizeEvent(QResizeEvent* event) {
    parentPiece_.reset();
    QPushButton::resizeEvent(event);
}

void CColorButton::paintEvent(QPaintEvent*) {
    if (capturing_) return;
    QPainter painter(this);
    const QRect area = rect();
    const bool active = IsActive();
    if (transparent_) {
        if (!parentPiece_) CaptureParent();
        if (parentPiece_) painter.drawPixmap(0, 0, *parentPiece_);
    } else {
        painter.fillRect(area, Colour(active ? activeBg_ : inactiveBg_));
    }

    // Frame: flat buttons show one only while active, the others a raised or sunken edge.
    if (!flat_ || active) {
        const bool sunken = isDown();
        painter.setPen(sunken ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(sunken ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    }

    QPixmap picture = image_;
    if (picture.isNull() && !icon().isNull()) picture = icon().pixmap(iconSize());
    if (!picture.isNull() && !isEnabled())
        picture = QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_Grayscale8));
    const bool withText = showText_ && !text().isEmpty();
    const QFontMetrics metrics(font());
    const QSize textSize = withText ? metrics.size(Qt::TextShowMnemonic, text()) : QSize();
    QRect textRect = area;
    if (!picture.isNull()) {
        QPoint at;
        if (!withText) {
            at = area.center() - QPoint(picture.width() / 2, picture.height() / 2);
        } else if (align_ == kAlignLeft) {
            const int whole = picture.width() + 4 + textSize.width();
            at = QPoint(area.center().x() - whole / 2, area.center().y() - picture.height() / 2);
            textRect =
                QRect(at.x() + picture.width() + 4, area.top(), textSize.width(), area.height());
        } else {
            const int whole = picture.height() + 2 + textSize.height();
            at = QPoint(area.center().x() - picture.width() / 2, area.center().y() - whole / 2);
            textRect =
                QRect(area.left(), at.y() + picture.height() + 2, area.width(), textSize.height());
        }
        painter.drawPixmap(at, picture);
    }
    if (withText) {
        painter.setPen(isEnabled() ? Colour(active ? activeFg_ : inactiveFg_)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
