/*
 * Draws a scrolling strip chart into an off-screen image and copies that image to the window when
 * Qt paints. AddItem creates the image, SetPos stores a curve's previous and current value, and
 * Advance scrolls the image, draws one segment per curve and asks for a repaint. SetPos therefore
 * has to come before Advance for each new value, because a segment joins the two stored values.
 */
#include "CLineChartCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QColor kGridGreen(0, 128, 0);
// (3) Shared by every chart of the program.
bool gridToggle = false;

QColor ColourOf(COLORREF colour) {
    // COLORREF keeps red in its lowest byte: 0x0000FF is pure red and becomes QColor(255, 0, 0).
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The rectangle black with a green hatch over it.
void Hatch(QImage& picture, const QRect& area, Qt::BrushStyle style) {
    QPainter painter(&picture);
    painter.fillRect(area, Qt::black);
    painter.fillRect(area, QBrush(kGridGreen, style));
}

}  // namespace

// Hands Qt's paint event over to the chart. It keeps a plain reference, so it must not be painted
// once the chart is gone.
class LineChartWidget : public QWidget {
public:
    LineChartWidget(CLineChartCtrl& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
        // The class's light-grey background shows until the first curve.
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent*) override { chart_.OnPaint(*this); }

private:
    CLineChartCtrl& chart_;
};

// The widget gets *this before the chart's own members exist, which works because its constructor
// merely stores the reference.
CLineChartCtrl::CLineChartCtrl(QWidget* parent) : CWnd(new LineChartWidget(*this, parent)) {
    SetWindowClass(kWindowClass);
}

CLineChartCtrl::~CLineChartCtrl() = default;

bool CLineChartCtrl::GridToggle() { return gridToggle; }

BOOL CLineChartCtrl::AddItem(COLORREF colour, ULONG upper, ULONG lower) {
    auto item = std::make_unique<CLineChartItem>();
    item->m_colorLine = colour;
    item->m_nUpper = upper;
    item->m_nLower = lower;
    items_.push_back(std::move(item));
    InitCanvas();
    return TRUE;
}

// With bounds 0 to 100 and a position of 30, a value of 150 stores 100 as the position and 30 as
// the old one, and returns 30. An index out of range changes nothing.
ULONG CLineChartCtrl::SetPos(int index, ULONG value) {
    if (index < 0 || index >= GetItemCount()) return 0;
    CLineChartItem& item = *items_[static_cast<std::size_t>(index)];
    const ULONG previous = item.m_nPos;
    item.m_nOldPos = previous;
    item.m_nPos = std::min(std::max(value, item.m_nLower), item.m_nUpper);
    return previous;
}

// An unknown index throws std::out_of_range here, whereas SetPos answers it with 0.
void CLineChartCtrl::SetUpper(int index, ULONG upper) {
    items_.at(static_cast<std::size_t>(index))->m_nUpper = upper;
}

void CLineChartCtrl::InitCanvas() {
    QWidget* window = Widget();
    if (!picture_) {  // (1)
        // A window not yet laid out may have no extent, so each side is at least 1 pixel and the
        // image is never null for lack of size.
        picture_ = std::make_unique<QImage>(std::max(window->width(), 1),
                                            std::max(window->height(), 1), QImage::Format_RGB32);
        Hatch(*picture_, picture_->rect(), Qt::CrossPattern);
    }
    window->update();
}

void CLineChartCtrl::DrawStep() {
    if (!picture_) return;
    QImage& picture = *picture_;
    const int w = picture.width();
    const int h = picture.height();
    // The picture onto itself, 4 pixels to the left.
    if (w > 4) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // Source and target overlap within the row, which memmove allows and memcpy does not.
            std::memmove(line, line + 4, static_cast<std::size_t>(w - 4) * sizeof(QRgb));
        }
    }
    // The four freed columns get horizontal lines only; the vertical grid lines come from the
    // toggle below, one in every second step, hence 8 pixels apart when a single chart is
    // stepping.
    Hatch(picture, QRect(w - 4, 0, 4, h), Qt::HorPattern);
    QPainter painter(&picture);
    gridToggle = !gridToggle;
    if (gridToggle) {
        painter.setPen(QPen(kGridGreen, 1));
        painter.drawLine(w - 2, 0, w - 2, h - 1);
    }
    for (const auto& item : items_) {
        const ULONG range = item->m_nUpper - item->m_nLower;
        if (range == 0) continue;  // (2)
        const ULONG previous = item->m_nOldPos;
        const ULONG current = item->m_nPos;
        if (previous == 0 || current == 0 || previous == item->m_nUpper ||
            current == item->m_nUpper)
            continue;
        // The heights in floating point, truncated toward zero.
        const int from = static_cast<int>(std::trunc(double(h) * double(range - previous) / range));
        const int to = static_cast<int>(std::trunc(double(h) * double(range - current) / range));
        painter.setPen(QPen(ColourOf(item->m_colorLine), 1));
        // The last segment ended in column w - 1, which the scroll moved to w - 5, so starting
        // there joins the curve without a gap.
        painter.drawLine(w - 5, from, w - 1, to);
    }
}

void CLineChartCtrl::Advance() {
    DrawStep();
    // Qt merges pending update requests, so a loop of many steps normally ends in one repaint of
    // the finished picture.
    Widget()->update();
}

void CLineChartCtrl::OnPaint(QWidget& widget) {
    if (!picture_) return;
    QPainter painter(&widget);
    painter.drawImage(0, 0, *picture_);
}
