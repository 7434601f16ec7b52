#include "ui/shell_icons.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "ui/qt_text.h"

namespace ui {

std::optional<QIcon> ExtractIconFromFile(const std::string& path, int index) {
    if (path.empty() || index < 0) return std::nullopt;
    QImageReader reader(ToQString(path));
    // Icon files hold several pictures; the others one.
    if (index > 0 && !reader.jumpToImage(index)) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return QIcon(QPixmap::fromImage(image));
}

std::optional<QIcon> IconOfLocation(const std::string& location, int index) {
    if (location.empty()) return std::nullopt;
    if (location.front() == '/') return ExtractIconFromFile(location, index);
    QIcon themed = QIcon::fromTheme(ToQString(location));
    if (themed.isNull()) return std::nullopt;
    return themed;
}

}  // namespace ui
