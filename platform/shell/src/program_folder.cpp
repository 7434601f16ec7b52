#include "shell/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace shell {

std::string ProgramFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : executable.parent_path().string();
}

std::string RuntimeFolder() {
    const char* configured = std::getenv("NESTIVA_RUNTIME");
    std::filesystem::path folder = configured != nullptr && *configured != '\0'
                                       ? std::filesystem::path(configured)
                                       : std::filesystem::path(ProgramFolder()) / "Runtime";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        return {};
    }
    return folder.string();
}

}  // namespace shell
