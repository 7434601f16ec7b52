// A process-wide service with a default that tests may replace for a while.
#pragma once

#include <memory>
#include <mutex>

namespace shell {

template <class Service>
class Replaceable {
public:
    Service& Current(Service& standard) {
        std::lock_guard lock(mutex_);
        return installed_ ? *installed_ : standard;
    }
    // Null goes back to the default.
    void Install(std::shared_ptr<Service> service) {
        std::lock_guard lock(mutex_);
        installed_ = std::move(service);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Service> installed_;
};

}  // namespace shell
