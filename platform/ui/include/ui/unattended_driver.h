// For a program run without an operator (end-to-end tests, a machine being set up remotely):
// when NESTIVA_MESSAGE_LOG names a file, every message box is appended to it as
// "caption<TAB>text" and answered with its first button (a box's default one), dialogs are
// cancelled and choosers get no path. Without the variable the screen driver shows everything
// as usual.
#pragma once

namespace ui {

// Installs the unattended driver when the environment asks for it; true when it did.
bool InstallUnattendedDriverFromEnvironment();

}  // namespace ui
