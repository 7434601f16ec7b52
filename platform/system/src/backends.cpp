#include "system/backends.h"

#include <mutex>

#include "linux_backends.h"
#include "system/helper_system.h"

namespace pcsystem {
namespace {

std::mutex backendMutex;

std::shared_ptr<HelperSystem>& LinuxHelper() {
    static std::shared_ptr<HelperSystem> helper;
    if (!helper) helper = std::make_shared<HelperSystem>();
    return helper;
}

// One slot per facility: the installed back-end, else the Linux one made on first use.
template <class Backend>
struct Slot {
    std::shared_ptr<Backend> installed;
    std::shared_ptr<Backend> linux;
};

Slot<RouteBackend> routes;
Slot<PowerBackend> power;
Slot<DisplayBackend> display;
Slot<KeyGrabBackend> keys;
Slot<WindowBackend> windows;
Slot<CustomerBackend> customer;
Slot<LockdownBackend> lockdown;

template <class Backend, class Make>
Backend& Current(Slot<Backend>& slot, Make make) {
    std::lock_guard lock(backendMutex);
    if (slot.installed) return *slot.installed;
    if (!slot.linux) slot.linux = make();
    return *slot.linux;
}

template <class Backend>
void Install(Slot<Backend>& slot, std::shared_ptr<Backend> backend) {
    std::lock_guard lock(backendMutex);
    slot.installed = std::move(backend);
}

}  // namespace

RouteBackend& CurrentRouteBackend() {
    return Current(routes, [] { return std::shared_ptr<RouteBackend>(LinuxHelper()); });
}
PowerBackend& CurrentPowerBackend() {
    return Current(power, [] { return std::shared_ptr<PowerBackend>(LinuxHelper()); });
}
DisplayBackend& CurrentDisplayBackend() { return Current(display, MakeXRandrDisplay); }
KeyGrabBackend& CurrentKeyGrabBackend() { return Current(keys, MakeXKeyGrab); }
WindowBackend& CurrentWindowBackend() { return Current(windows, MakeEwmhWindows); }
CustomerBackend& CurrentCustomerBackend() {
    return Current(customer, [] { return std::shared_ptr<CustomerBackend>(LinuxHelper()); });
}

LockdownBackend& CurrentLockdownBackend() {
    return Current(lockdown, [] { return std::shared_ptr<LockdownBackend>(LinuxHelper()); });
}

void SetRouteBackend(std::shared_ptr<RouteBackend> backend) { Install(routes, std::move(backend)); }
void SetPowerBackend(std::shared_ptr<PowerBackend> backend) { Install(power, std::move(backend)); }
void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend) {
    Install(display, std::move(backend));
}
void SetKeyGrabBackend(std::shared_ptr<KeyGrabBackend> backend) {
    Install(keys, std::move(backend));
}
void SetWindowBackend(std::shared_ptr<WindowBackend> backend) {
    Install(windows, std::move(backend));
}
void SetCustomerBackend(std::shared_ptr<CustomerBackend> backend) {
    Install(customer, std::move(backend));
}
void SetLockdownBackend(std::shared_ptr<LockdownBackend> backend) {
    Install(lockdown, std::move(backend));
}

}  // namespace pcsystem
