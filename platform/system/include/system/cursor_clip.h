// Keeping the pointer inside a rectangle of the screen, in the shape of the Windows call, with
// XFixes pointer barriers on the agent's display.
//
// (1) The pointer is moved into the rectangle first; four barriers along its edges then hold
//     it there for as long as they exist.
// (2) The barriers belong to one connection of their own: ClipCursor(nullptr), a new rectangle
//     or the end of the process removes them.
#pragma once

#include "base/win_types.h"

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// FALSE when there is no display or no XFixes 5 on it.
BOOL ClipCursor(const RECT* rect);
