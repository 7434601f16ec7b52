// The real-name bridge's one export: the server hands it the identity number of an ordinary
// user checked out by identity card, for the real-name registration system's window.
#pragma once

// 1 when the window titled "任子行实名登记管理系统" took the number, 0 when there is none.
extern "C" int RevTempID(const char* identityNumber);
