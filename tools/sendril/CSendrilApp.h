// Sendril, the data transfer: started by the desk with a mode and its argument on one command
// line, it does that mode's work and ends, with no window of its own but the mode's dialog.
#pragma once

#include <string>

struct SendrilCommand {
    int mode = 0;
    std::string argument;
};

// The leading decimal number of the line (white space and one sign allowed; none gives 0) and
// the line from its second character on.
SendrilCommand ParseSendrilCommand(const std::string& line);

class CSendrilApp {
public:
    CSendrilApp(std::string programFolder, const std::string& commandLine);
    // Does the mode's work; the program ends after it (no message loop).
    bool InitInstance();

    int m_nMode = 0;
    std::string m_strPath;

private:
    void SendShiftFile();
    std::string programFolder_;
    std::string argument_;
};
