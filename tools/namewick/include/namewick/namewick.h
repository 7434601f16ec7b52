// The real-name bridge's export: the server tells it the identity number of an ordinary user
// checked out by identity card.
#pragma once

extern "C" void RevTempID(const char* identityNumber);
