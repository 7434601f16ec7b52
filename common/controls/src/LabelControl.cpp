/*
 * Shows a caption with its own text and background colours, alignment and font. Colours are held
 * as Windows colour values, and ApplyColours writes both into the widget's palette after a change.
 * The font object keeps no font of its own: it reads and writes the label's font, so the label
 * must be alive whenever it is used.
 */
#include "common_controls/LabelControl.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

#include "ui/qt_text.h"
#include "ui/wnd.h"

namespace {

// Red sits in the lowest byte, so 255 gives pure red, not blue.
QColor QtColour(LONG colour) {
    const auto value = static_cast<COLORREF>(colour);
    return QColor(GetRValue(value), GetGValue(value), GetBValue(value));
}

LONG ColourValue(const QColor& colour) {
    return static_cast<LONG>(RGB(colour.red(), colour.green(), colour.blue()));
}

}  // namespace

CLabelControl::CLabelControl(QWidget* parent)
    : QLabel(parent),
      foreColour_(ColourValue(QApplication::palette().color(QPalette::WindowText))),
      backColour_(ColourValue(QApplication::palette().color(QPalette::Button))) {
    // Without this Qt would not paint the Window colour behind the text.
    setAutoFillBackground(true);
    // Its own colours, also inside a toolbar or a band, whose roles it would take otherwise.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ApplyColours();
}

BOOL CLabelControl::Create(const std::string& windowName, bool visible, const QRect& rect,
                           QWidget* parent, UINT id) {
    // setParent hides the widget, so setVisible has to come after it.
    setParent(parent);
    setGeometry(rect);
    ui::SetControlId(this, static_cast<int>(id));
    SetCaption(windowName);
    setVisible(visible);
    return TRUE;
}

void CLabelControl::SetCaption(const std::string& caption) { setText(ui::ToQString(caption)); }

std::string CLabelControl::GetCaption() const { return ui::ToUtf8(text()); }

void CLabelControl::SetForeColor(LONG colour) {
    foreColour_ = colour;
    ApplyColours();
}

void CLabelControl::SetBackColor(LONG colour) {
    backColour_ = colour;
    ApplyColours();
}

void CLabelControl::SetTextAlign(LONG alignment) {
    alignment_ = alignment;
    // Any value other than right or center falls to left; alignment_ still keeps the value given.
    const Qt::Alignment horizontal = alignment == fmTextAlignRight    ? Qt::AlignRight
                                     : alignment == fmTextAlignCenter ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void CLabelControl::ApplyColours() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QtColour(foreColour_));
    colours.setColor(QPalette::Window, QtColour(backColour_));
    setPalette(colours);
}

void COleFont::SetSize(CY points) {
    QFont font = label_->font();
    // CY counts ten-thousandths: 90000 becomes 9.0 points.
    font.setPointSizeF(static_cast<double>(points.int64) / 10000.0);
    label_->setFont(font);
}

CY COleFont::GetSize() const {
    // Rounded, so that a product just under a whole number is not cut to one less; 8.25 points
    // gives 82500.
    return CY{static_cast<LONGLONG>(std::llround(label_->font().pointSizeF() * 10000.0))};
}

void COleFont::SetBold(BOOL bold) {
    // Works on a copy of the current font, so size and underline stay as they were.
    QFont font = label_->font();
    font.setBold(bold != FALSE);
    label_->setFont(font);
}

BOOL COleFont::GetBold() const { return label_->font().bold() ? TRUE : FALSE; }

void COleFont::SetUnderline(BOOL underline) {
    QFont font = label_->font();
    font.setUnderline(underline != FALSE);
    label_->setFont(font);
}

BOOL COleFont::GetUnderline() const { return label_->font().underline() ? TRUE : FALSE; }
