/*
 * Reads bitmaps, cursors and icons from Qt's embedded resources by kind and number, where cursor 5
 * is ":/resources/cursor/5.png". A missing or undecodable resource gives nullopt rather than an
 * empty object.
 */
#include "ui/resources.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStringList>

namespace ui {
namespace {

QString ResourcePath(const char* kind, UINT id, const char* extension) {
    return QStringLiteral(":/resources/%1/%2.%3")
        .arg(QString::fromLatin1(kind))
        .arg(id)
        .arg(QString::fromLatin1(extension));
}

}  // namespace

std::optional<QByteArray> LoadResourceBytes(const char* kind, UINT id) {
    // Only the "bitmap" kind is stored as bmp; other kinds are looked up as png.
    const char* extension = qstrcmp(kind, "bitmap") == 0 ? "bmp" : "png";
    QFile file(ResourcePath(kind, id, extension));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

std::optional<QCursor> LoadCursorResource(UINT id) {
    const auto bytes = LoadResourceBytes("cursor", id);
    if (!bytes) return std::nullopt;
    QImage image;
    if (!image.loadFromData(*bytes, "PNG")) return std::nullopt;
    int x = 0, y = 0;
    // The hot spot travels as text inside the PNG: "3, 4" gives x 3 and y 4. Without exactly two
    // parts it stays at 0, 0, and a part that is not a number counts as 0.
    const QStringList hotSpot = image.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    if (hotSpot.size() == 2) {
        x = hotSpot[0].trimmed().toInt();
        y = hotSpot[1].trimmed().toInt();
    }
    return QCursor(QPixmap::fromImage(image), x, y);
}

std::optional<QIcon> LoadIconResource(UINT id) {
    const auto bytes = LoadResourceBytes("icon", id);
    if (!bytes) return std::nullopt;
    QPixmap pixmap;
    if (!pixmap.loadFromData(*bytes, "PNG")) return std::nullopt;
    return QIcon(pixmap);
}

}  // namespace ui
