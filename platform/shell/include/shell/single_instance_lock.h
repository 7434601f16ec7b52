// "Only one of this program runs": an exclusive lock on a file of the runtime folder. The system
// frees the lock when the process ends in any way, so a crash never blocks the next start.
#pragma once

#include <string>

namespace shell {

class SingleInstanceLock {
public:
    // `name` is the lock's name ("JUSTONE"); the file is "<name>.lock" in `folder`, which
    // defaults to the runtime folder.
    explicit SingleInstanceLock(std::string name, std::string folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now holds the lock (or held it already); false when another does
    // or the file cannot be opened.
    bool Acquire();
    bool Held() const { return descriptor_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace shell
