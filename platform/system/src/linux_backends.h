// The Linux back-ends the facilities start with.
#pragma once

#include <memory>

#include "system/backends.h"

namespace pcsystem {

std::shared_ptr<DisplayBackend> MakeXRandrDisplay();
std::shared_ptr<KeyGrabBackend> MakeXKeyGrab();
std::shared_ptr<WindowBackend> MakeEwmhWindows();

}  // namespace pcsystem
