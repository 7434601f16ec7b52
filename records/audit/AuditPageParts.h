// What the online audit's pages share: the program folder's audit folders, the update button
// that rests a minute after each press (timer 2), and the box that keeps the minute's update
// (timer 1) running while it is ticked.
#pragma once

#include <string>

#include "ui/win_types.h"

class CWnd;

namespace audit {

inline constexpr UINT kMinute = 60000;
inline constexpr UINT_PTR kAutoTimer = 1;
inline constexpr UINT_PTR kButtonTimer = 2;

std::string ProgramFolder();
// "CurData", "LineBackup" and "BackUp" of the program folder.
std::string FolderOf(const char* name);

// The minute's update runs while the box is ticked.
void FollowAutoUpdateBox(CWnd& page, int boxId);
// The button disabled for a minute.
void RestUpdateButton(CWnd& page, int buttonId);
// Timer 2: the button back and the timer gone. False for another timer.
bool WakeUpdateButton(CWnd& page, int buttonId, UINT_PTR timer);

}  // namespace audit
