#include "shell/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "shell/program_folder.h"

namespace shell {

SingleInstanceLock::SingleInstanceLock(std::string name, std::string folder) {
    if (folder.empty()) {
        folder = RuntimeFolder();
    }
    path_ = folder + "/" + name + ".lock";
}

SingleInstanceLock::~SingleInstanceLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool SingleInstanceLock::Acquire() {
    if (descriptor_ >= 0) {
        return true;
    }
    // Close-on-exec, so companion programs started by this one do not inherit the lock.
    int descriptor = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

}  // namespace shell
