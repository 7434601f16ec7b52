// The texts of command ids: the prompt shown in the status bar while a menu item or toolbar
// button is under the pointer, and the tool tip of the button.
#pragma once

#include <string>

#include "ui/win_types.h"

namespace ui {

// An empty tip shows the prompt as the tip.
void SetCommandPrompt(UINT id, const std::string& prompt, const std::string& tip = {});
std::string CommandPrompt(UINT id);
std::string CommandTip(UINT id);

}  // namespace ui
