// The installation's one-card settings: section [GCard] of "gcard.cfg" in the program folder
// (the folder of the running executable), or the file that NESTIVA_GCARD_SETTINGS names.
//
// (1) The file is read afresh for every value asked: the desk reads some settings at each use,
//     so a changed file takes effect without a restart.
// (2) A missing file, section or key gives the default silently; a value that cannot be used
//     gives the default and one line on standard error that names the key, never the value:
//     the file holds the photo server's password.
#pragma once

#include <optional>
#include <string>

#include "com/types.h"
#include "profile/profile_document.h"

namespace pellorin {

class GCardSettings {
public:
    // Reads the installation's file.
    GCardSettings();
    explicit GCardSettings(std::string path);

    static std::string InstalledPath();

    // A decimal whole number of 32 bits, with an optional sign.
    LONG Number(const char* key, LONG defaultValue) const;
    // "HH:MM" or "HH:MM:SS" as the fraction of a day of an OLE date.
    DATE TimeOfDay(const char* key, DATE defaultValue) const;
    // GBK text of the file as UTF-16.
    std::u16string Text(const char* key, const std::u16string& defaultValue) const;

private:
    // The GBK value, or nothing when the key is missing or the file unreadable.
    std::optional<std::string> Raw(const char* key) const;
    void Report(const char* key, const char* problem) const;

    std::string path_;
    profile::ProfileDocument document_;
};

}  // namespace pellorin
