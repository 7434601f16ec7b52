/*
 * Draws a text label with its own colours and font that can blink and can open its text as a link
 * on a left press. Text colour and font are kept as Windows-style values from which the Qt palette
 * and font are rebuilt, while the background is read at paint time. FlashText saves the text and
 * starts a timer, timerEvent passes its ticks to OnTimer, and OnTimer flips the phase that decides
 * what is shown. The link opener is one function shared by all the labels.
 */
#include "common_controls/ColorStatic.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QUrl>

#include "ui/qt_text.h"

namespace {

constexpr UINT_PTR kBlinkTimer = 1;
constexpr int kBlinkMs = 500;

COLORREF ColourRef(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

QColor QtColour(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

CColorStatic::DocumentOpener& Opener() {
    static CColorStatic::DocumentOpener opener = [](const std::string& target) {
        QDesktopServices::openUrl(QUrl::fromUserInput(ui::ToQString(target)));
    };
    return opener;
}

}  // namespace

CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent),
      textColour_(ColourRef(QApplication::palette().color(QPalette::WindowText))),
      background_(ColourRef(QApplication::palette().color(QPalette::Button))),
      blinkBackground_(background_) {
    const QFont font = QApplication::font();
    // pixelSize() is -1 for a font given in points, so QFontInfo then supplies the size in pixels.
    // The height is kept negative: 12 pixels is stored as -12, which ReconstructFont turns back
    // into 12.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    description_ = {-pixels, font.bold() ? 700 : 400, ui::ToUtf8(font.family())};
    ReconstructFont();
    ApplyTextColour();
}

CColorStatic::~CColorStatic() = default;

void CColorStatic::ApplyTextColour() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QtColour(textColour_));
    setPalette(colours);
}

CColorStatic& CColorStatic::SetText(const std::string& text) {
    setText(ui::ToQString(text));
    return *this;
}

std::string CColorStatic::GetText() const { return ui::ToUtf8(text()); }

CColorStatic& CColorStatic::SetTextColor(COLORREF colour) {
    textColour_ = colour;
    ApplyTextColour();
    repaint();  // at once, not at the next idle
    return *this;
}

CColorStatic& CColorStatic::SetFontBold(BOOL bold) {
    description_.lfWeight = bold ? 700 : 400;
    ReconstructFont();
    repaint();
    return *this;
}

CColorStatic& CColorStatic::SetFontSize(int size) {
    description_.lfHeight = -size;
    ReconstructFont();
    repaint();
    return *this;
}

CColorStatic& CColorStatic::SetBkColor(COLORREF colour) {
    background_ = colour;  // shown at the next paint
    return *this;
}

// Starts from a new QFont, so only face, height and weight carry over; underline or italics set on
// the widget are dropped. A height of 0 becomes 1, because Qt takes no pixel size below 1.
void CColorStatic::ReconstructFont() {
    QFont font(ui::ToQString(description_.lfFaceName));
    font.setPixelSize(description_.lfHeight < 0 ? -description_.lfHeight
                                                : std::max(description_.lfHeight, 1));
    font.setWeight(description_.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
    setFont(font);
}

// Switching on during a blink restarts it: the old timer is killed before a new one starts, so two
// never run together.
CColorStatic& CColorStatic::FlashText(BOOL on) {
    if (blinking_) {
        setText(ui::ToQString(savedText_));  // never save the empty blink text
        if (blinkTimer_ != 0) killTimer(blinkTimer_);
        blinkTimer_ = 0;
        blinking_ = 0;
        blinkMode_ = 0;
    }
    if (on) {
        savedText_ = GetText();
        blinkPhase_ = 0;
        blinking_ = 1;
        blinkTimer_ = startTimer(kBlinkMs);
        blinkMode_ = 1;
    }
    return *this;
}

// The first tick finds phase 0 and clears the text, the second finds 1 and restores it, so a full
// blink takes two ticks, 1000 ms. Mode 2 leaves the text alone and only repaints.
void CColorStatic::OnTimer(UINT_PTR) {
    const int before = blinkPhase_;
    blinkPhase_ = before == 0 ? 1 : 0;
    if (blinkMode_ == 1) {
        setText(before == 1 ? ui::ToQString(savedText_) : QString());
    } else if (blinkMode_ == 2) {
        repaint();
    }
}

void CColorStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_) {
        OnTimer(kBlinkTimer);
        return;
    }
    QLabel::timerEvent(event);
}

void CColorStatic::SetLinkCursor(std::optional<QCursor> cursor) {
    linkCursor_ = std::move(cursor);
    if (linkCursor_) {
        setCursor(*linkCursor_);
    } else {
        unsetCursor();
    }
}

void CColorStatic::SetDocumentOpener(DocumentOpener opener) { Opener() = std::move(opener); }

void CColorStatic::paintEvent(QPaintEvent* event) {
    // Over a skinned dialog's picture the label draws its text only.
    if (!testAttribute(Qt::WA_NoSystemBackground)) {
        QPainter painter(this);
        const COLORREF fill = blinkMode_ == 2 && blinkPhase_ == 0 ? blinkBackground_ : background_;
        // Filled before QLabel draws, otherwise the fill would cover the text.
        painter.fillRect(rect(), QtColour(fill));
    }
    QLabel::paintEvent(event);
}

void CColorStatic::mousePressEvent(QMouseEvent* event) {
    if (notify_ && event->button() == Qt::LeftButton) {
        const std::string target = GetText();
        // An empty text or an empty opener opens nothing.
        if (!target.empty() && Opener()) Opener()(target);
    }
    QLabel::mousePressEvent(event);
}
