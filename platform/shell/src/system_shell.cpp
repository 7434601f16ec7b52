#include "shell/system_shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "shell/program_folder.h"
#include "shell/spawn.h"
#include "text/paths.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

bool EndsWithExe(const std::string& name) {
    return name.size() > 4 && EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".exe");
}

bool Executable(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string SystemShell::ResolveProgram(const std::string& windowsName, const std::string& folder) {
    fs::path named(text::PathFromWindows(windowsName));
    std::string stem = named.filename().string();
    if (EndsWithExe(stem)) {
        stem.resize(stem.size() - 4);
    }
    fs::path base =
        folder.empty() ? fs::path(ProgramFolder()) : fs::path(text::PathFromWindows(folder));
    fs::path where = named.has_parent_path() ? base / named.parent_path() : base;
    for (const std::string& candidate : {stem, stem + ".exe"}) {
        if (Executable(where / candidate)) {
            return (where / candidate).string();
        }
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(where, error)) {
        std::string name = entry.path().filename().string();
        if ((EqualsIgnoringAsciiCase(name, stem) || EqualsIgnoringAsciiCase(name, stem + ".exe")) &&
            Executable(entry.path())) {
            return entry.path().string();
        }
    }
    return {};
}

bool SystemShell::Open(const ShellRequest& request) {
    if (request.file.empty()) {
        return false;
    }
    std::string folder =
        request.folder.empty() ? ProgramFolder() : text::PathFromWindows(request.folder);
    if (EndsWithExe(request.file)) {
        std::string program = ResolveProgram(request.file, request.folder);
        if (program.empty()) {
            // A companion that is not installed yet: said where the desk's messages go.
            std::fprintf(stderr, "shell: %s is not installed in %s\n", request.file.c_str(),
                         folder.c_str());
            return false;
        }
        std::vector<std::string> arguments;
        if (!request.parameters.empty()) {
            arguments.push_back(request.parameters);
        }
        pid_t child = Spawn(program, arguments, folder);
        if (child < 0) {
            return false;
        }
        ReapWhenDone(child);
        return true;
    }
    const char* configured = std::getenv("NESTIVA_OPENER");
    std::string opener = configured != nullptr && *configured != '\0' ? std::string(configured)
                                                                      : FindOnPath("xdg-open");
    if (opener.empty()) {
        return false;
    }
    bool address = request.file.find("://") != std::string::npos;
    std::string target = address ? request.file : text::PathFromWindows(request.file);
    if (!address && fs::path(target).is_relative()) {
        target = (fs::path(folder) / target).string();
    }
    std::error_code missing;
    if (!address && !fs::exists(target, missing)) {
        // The opener would fail later, unseen: a document that is not there is said now.
        std::fprintf(stderr, "shell: %s is not there\n", target.c_str());
        return false;
    }
    pid_t child = Spawn(opener, {target}, folder);
    if (child < 0) {
        return false;
    }
    ReapWhenDone(child);
    return true;
}

}  // namespace shell
