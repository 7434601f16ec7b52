// Icons of files and links: an icon file read through Qt (.ico and the pictures Qt reads), or a
// desktop entry's icon, which is a file's path or the name of an icon of the current theme.
#pragma once

#include <QIcon>

#include <optional>
#include <string>

namespace ui {

// The icon at index of an icon file; none when the file holds no such icon.
std::optional<QIcon> ExtractIconFromFile(const std::string& path, int index = 0);
// A link's icon location: an absolute path is an icon file, anything else a theme icon's name.
std::optional<QIcon> IconOfLocation(const std::string& location, int index = 0);

}  // namespace ui
