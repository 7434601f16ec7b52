/*
 * Turns a layout record into a drawable machine and back, and derives the key that machines are
 * stored by. Load reads the bitmaps once, so Draw works from memory; state and edge live only here
 * and do not go back into the record.
 */
#include "CMachinePicture.h"

#include <QColor>
#include <QPainter>
#include <QString>

#include "text/gbk.h"

namespace {

const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(64, 64, 64);

// One ring of an edge inside the rectangle (left, top) .. (right, bottom), inclusive.
void DrawRing(QPainter& painter, int left, int top, int right, int bottom, const QColor& topLeft,
              const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(left, top, right, top);
    painter.drawLine(left, top, left, bottom);
    painter.setPen(bottomRight);
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
}

}  // namespace

std::string MachineKey(const std::string& machineID) {
    const auto gbk = text::TryGbkFromUtf8(machineID);
    // Ten two-byte characters make 20 bytes, one over the limit of 19; the cut falls back to 18
    // bytes, nine whole characters.
    return text::CutGbk(gbk ? *gbk : machineID, MachineLayoutRecord::kNumberSlot - 1);
}

void CMachinePicture::Load(const MachineLayoutRecord& record) {
    // Goes through the key and back to UTF-8, so the number shown is the one stored; if the bytes
    // do not convert, the record's own text is kept.
    const auto gbk = text::TryUtf8FromGbk(MachineKey(record.MachineID));
    m_strMachineID = gbk ? *gbk : record.MachineID;
    m_nX = record.X;
    m_nY = record.Y;
    m_nWidth = record.Width;
    m_nHeight = record.Height;
    m_strBitmapPaths = record.Bitmaps;
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i)
        m_bitmaps[i] = m_strBitmapPaths[i].empty()
                           ? QImage()
                           : QImage(QString::fromStdString(m_strBitmapPaths[i]));
}

MachineLayoutRecord CMachinePicture::Record() const {
    MachineLayoutRecord record;
    record.MachineID = m_strMachineID;
    record.X = m_nX;
    record.Y = m_nY;
    record.Width = m_nWidth;
    record.Height = m_nHeight;
    record.Bitmaps = m_strBitmapPaths;
    return record;
}

void CMachinePicture::Draw(QPainter& painter) const {
    if (m_nState >= 1 && m_nState <= 4) {
        const QImage& bitmap = m_bitmaps[m_nState - 1];
        // Unscaled: the bitmap's top-left corner, as much of it as the rectangle holds.
        if (!bitmap.isNull())
            painter.drawImage(QPoint(m_nX, m_nY), bitmap, QRect(0, 0, m_nWidth, m_nHeight));
    }
    if (m_nWidth <= 0 || m_nHeight <= 0) return;
    // The last pixel inside: X 10 with width 50 ends at 59, the same last column that Contains
    // accepts.
    const int right = m_nX + m_nWidth - 1;
    const int bottom = m_nY + m_nHeight - 1;
    if (m_nEdge == kEdgeEtched) {
        DrawRing(painter, m_nX, m_nY, right, bottom, kShadow, kHighlight);
        // The second ring sits one pixel further in with the colours swapped, which makes the line
        // look like a groove.
        DrawRing(painter, m_nX + 1, m_nY + 1, right - 1, bottom - 1, kHighlight, kShadow);
    } else if (m_nEdge == kEdgeRaised) {
        DrawRing(painter, m_nX, m_nY, right, bottom, kHighlight, kDarkShadow);
    }
}

bool CMachinePicture::Contains(QPoint point) const {
    return point.x() >= m_nX && point.x() < m_nX + m_nWidth && point.y() >= m_nY &&
           point.y() < m_nY + m_nHeight;
}
