// What runs beside the user-interface thread: the voice announcement of amounts, the prompts,
// the network time and the member-photo download. A worker gets plain values, touches no
// program data and reports back only by a posted message.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "desk/DeskVoice.h"

// Sets the machine's clock. The program's one calls clock_settime; tests record.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    virtual bool SetLocalTime(std::time_t time) = 0;
};
ClockSetter& SystemClockSetter();

// The RFC 868 time servers, tried in order: "address" or "address:port" (port 37).
std::vector<std::string> DefaultTimeServers();
// The list of install.cfg [Install] TimeServers (comma-separated) when given, else the default.
std::vector<std::string> ConfiguredTimeServers(const std::string& programFolder);

// Asks each server in turn over UDP; the first that answers with its four bytes wins. Sets the
// clock through `setter` and returns the time, or 0 when none answered (the clock is left).
std::uint32_t SyncNetworkTime(const std::vector<std::string>& servers, ClockSetter& setter,
                              int waitMs = 2000);
// The same on a thread of its own; when `window` is given, the time is posted to it as
// `message` (wParam the time) when the thread ends.
void StartSyncNetworkTime(std::vector<std::string> servers, std::uintptr_t window = 0,
                          unsigned message = 0);

// The photo server of the members, set once by the frame before any download can start. An
// empty host means there is none. "host:port" names another port than 21.
void SetPhotoServer(const std::string& host, const std::string& user, const std::string& pswd);

// Fetches the member's photo "<number>.jpg" (the number in decimal, without leading zeros) into
// Photos/<userNumber>.jpg of the program folder; true when it arrived. A failure leaves no file.
bool DownloadMemberPhoto(const std::string& userNumber, const std::string& programFolder);
void StartDownloadMemberPhoto(std::string userNumber, std::string programFolder);
