#include "system/helper_configuration.h"

#include <pwd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pcsystem {
namespace {

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct User {
    uid_t uid;
    gid_t gid;
    std::string home;
};

// A user name, or a number for a user that need not exist (tests use throwaway uids).
std::optional<User> ResolveUser(const std::string& text) {
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        auto uid = static_cast<uid_t>(std::strtoul(text.c_str(), nullptr, 10));
        if (passwd* entry = ::getpwuid(uid)) return User{uid, entry->pw_gid, entry->pw_dir};
        return User{uid, static_cast<gid_t>(uid), ""};
    }
    if (passwd* entry = ::getpwnam(text.c_str()))
        return User{entry->pw_uid, entry->pw_gid, entry->pw_dir};
    return std::nullopt;
}

}  // namespace

std::string HelperConfiguration::FolderOf(CustomerFolder kind) const {
    switch (kind) {
        case CustomerFolder::Temp:
            return tempFolder;
        case CustomerFolder::BrowserCache:
            return browserCacheFolder;
    }
    return {};
}

std::optional<HelperConfiguration> ParseHelperConfiguration(const std::string& text,
                                                            std::string& error) {
    HelperConfiguration configuration;
    std::vector<Drive> drives;
    std::string section;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string content = Trim(line);
        if (content.empty()) continue;
        if (content.front() == '[') {
            if (content.back() != ']') return fail("a section is written [name]");
            section = Lower(Trim(content.substr(1, content.size() - 2)));
            if (section != "drives" && section != "folders" && section != "test")
                return fail("unknown section " + section);
            continue;
        }
        auto equals = content.find('=');
        if (equals == std::string::npos) return fail("expected key = value");
        std::string key = Lower(Trim(content.substr(0, equals)));
        std::string value = Trim(content.substr(equals + 1));
        if (section.empty()) {
            if (key == "socket") {
                configuration.socket = value;
            } else if (key == "service_user") {
                auto user = ResolveUser(value);
                if (!user) return fail("no user " + value);
                configuration.serviceUid = user->uid;
            } else if (key == "kiosk_user") {
                auto user = ResolveUser(value);
                if (!user) return fail("no user " + value);
                configuration.kioskUid = user->uid;
                configuration.kioskGid = user->gid;
                configuration.kioskHome = user->home;
            } else if (key == "kiosk_group") {
                configuration.kioskGid =
                    static_cast<gid_t>(std::strtoul(value.c_str(), nullptr, 10));
            } else if (key == "browser_policy") {
                if (value.empty() || value.front() != '/') return fail("a policy file is absolute");
                configuration.browserPolicy = value;
            } else if (key == "agent_unit") {
                if (value.empty() || value.find_first_of("/ ") != std::string::npos ||
                    value.front() == '-')
                    return fail("a unit is a plain name");
                configuration.agentUnit = value;
            } else if (key == "state_folder") {
                configuration.stateFolder = value;
            } else {
                return fail("unknown key " + key);
            }
        } else if (section == "drives") {
            if (key.size() != 1 || key[0] < 'a' || key[0] > 'z')
                return fail("a drive is one letter");
            auto comma = value.find(',');
            std::string folder = Trim(value.substr(0, comma));
            std::string kind = comma == std::string::npos ? "fixed" : Trim(value.substr(comma + 1));
            if (folder.empty() || folder.front() != '/')
                return fail("a drive's folder is absolute");
            UINT type = DriveTable::KindOf(Lower(kind));
            if (type == DRIVE_UNKNOWN) return fail("unknown drive kind " + kind);
            drives.push_back({static_cast<char>(key[0] - 'a' + 'A'), folder, type});
        } else if (section == "folders") {
            if (value.empty() || value.front() != '/') return fail("a folder is absolute");
            if (key == "temp") {
                configuration.tempFolder = value;
            } else if (key == "browser_cache") {
                configuration.browserCacheFolder = value;
            } else {
                return fail("unknown folder kind " + key);
            }
        } else if (section == "test") {
            if (key == "record_power") {
                configuration.recordPower = value;
            } else if (key == "record_autostart") {
                configuration.recordAutoStart = value;
            } else if (key == "record_clock") {
                configuration.recordClock = value;
            } else if (key == "fail_route_add") {
                configuration.failRouteAdd =
                    static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
            } else {
                return fail("unknown key " + key);
            }
        }
    }
    configuration.drives = DriveTable(std::move(drives));
    return configuration;
}

std::optional<HelperConfiguration> LoadHelperConfiguration(const std::string& path,
                                                           std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto configuration = ParseHelperConfiguration(text.str(), error);
    if (!configuration) error = path + ": " + error;
    return configuration;
}

std::string DefaultHelperConfigurationPath() {
    if (const char* path = std::getenv("NESTIVA_HELPER_CONFIG"); path != nullptr && *path)
        return path;
    return "/etc/nestiva/helper.conf";
}

}  // namespace pcsystem
