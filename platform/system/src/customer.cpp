#include "system/customer.h"

#include "system/backends.h"

namespace pcsystem {

EmptyResult EmptyCustomerFolder(CustomerFolder kind) {
    return CurrentCustomerBackend().Empty(kind);
}

long LaunchAsCustomer(const std::vector<std::string>& arguments, const std::string& folder) {
    return CurrentCustomerBackend().Launch(arguments, folder);
}

int TerminateCustomerProcess(unsigned long process) {
    return CurrentCustomerBackend().Terminate(static_cast<DWORD>(process));
}

}  // namespace pcsystem
