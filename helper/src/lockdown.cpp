#include "lockdown.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace nestiva_helper {

std::string BrowserPolicyJson(std::uint32_t options) {
    std::vector<std::string> entries;
    std::vector<std::string> blocked;
    if (options & kNoBrowserOptions) blocked.push_back("chrome://settings");
    if (options & kNoSecurityLevelEdit) blocked.push_back("chrome://settings/security");
    if (options & kNoZoneSitesEdit) blocked.push_back("chrome://settings/content");
    if (options & kNoDownloads) entries.push_back("  \"DownloadRestrictions\": 3");
    if (options & kNoComponentInstall)
        entries.push_back("  \"ExtensionInstallBlocklist\": [\"*\"]");
    if (options & kNoSecurityLevelEdit) entries.push_back("  \"SafeBrowsingProtectionLevel\": 1");
    if (!blocked.empty()) {
        std::string list = "  \"URLBlocklist\": [";
        for (std::size_t i = 0; i < blocked.size(); ++i) {
            if (i > 0) list += ", ";
            // A blocked page takes its sub-pages with it.
            list += "\"" + blocked[i] + "\", \"" + blocked[i] + "/*\"";
        }
        entries.push_back(list + "]");
    }
    if (entries.empty()) return "{}\n";
    std::string json = "{\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        json += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    return json + "}\n";
}

int WriteBrowserPolicy(const std::string& path, std::uint32_t options) {
    if (path.empty()) return ENOENT;
    const std::string json = BrowserPolicyJson(options);
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    bool written = ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size()) &&
                   ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    ::close(fd);
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace nestiva_helper
