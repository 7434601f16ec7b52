/*
 * Paints 16 by 16 pixel figures, a head over a coat with an optional cap, and adds three of them
 * to an image list.
 */
#include "common_controls/PersonIcons.h"

#include <QPainter>
#include <QPixmap>

#include "ui/image_list.h"

QIcon PersonIcon(QColor coat, bool cap) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(coat.darker(160));
    painter.setBrush(QColor(250, 214, 170));
    painter.drawEllipse(QRectF(5, 1.5, 6, 6));
    painter.setBrush(coat);
    painter.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
    if (cap) {
        // Drawn last, so the cap covers the top of the head.
        painter.setBrush(QColor(40, 40, 120));
        painter.drawRect(QRectF(4.5, 0.5, 7, 2.5));
    }
    return QIcon(image);
}

void AddUserCategoryIcons(CImageList& images) {
    // The order of these calls decides the order in the list.
    images.Add(PersonIcon(QColor(40, 90, 220), false));   // normal user
    images.Add(PersonIcon(QColor(235, 190, 30), false));  // member
    images.Add(PersonIcon(QColor(40, 150, 80), true));    // staff
}
