// Test support: a folder of the test's own, /tmp/<prefix>-XXXXXX, removed with the object. Short,
// so the socket paths made in it fit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace base_testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "nestiva") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder for " + prefix);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!kept_) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    // Left on disk for a look after a failure.
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace base_testing
