// A program's resources by id, as its resource script names them. A program compiles its
// files into Qt's resource system as ":/resources/<kind>/<id>.<extension>": bitmaps as BMP
// ("bitmap", .bmp), icons and cursors as PNG ("icon", "cursor", .png). A cursor's hot spot is
// the PNG text entry "hotspot" ("x,y"), else its top-left corner.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>

#include <optional>

#include "ui/win_types.h"

namespace ui {

// The resource's bytes, or none when the program has no such resource.
std::optional<QByteArray> LoadResourceBytes(const char* kind, UINT id);
std::optional<QCursor> LoadCursorResource(UINT id);
std::optional<QIcon> LoadIconResource(UINT id);

}  // namespace ui
