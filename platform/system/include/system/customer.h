// What the agent does as the customer, through the privileged helper: emptying the customer's
// folders and starting the customer's programs.
//
// The agent names a folder only by its kind, never by a path, so it can empty nothing else;
// the helper deletes with the customer's identity and never follows a symbolic link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcsystem {

enum class CustomerFolder : std::uint16_t {
    Temp = 1,          // the customer's temporary files
    BrowserCache = 2,  // the browser's cache
};

struct EmptyResult {
    int error = 0;              // 0, or an errno value when the folder could not be emptied
    std::uint32_t removed = 0;  // entries deleted
    std::uint32_t failed = 0;   // entries that stayed
};

// The folder's contents go; the folder itself stays.
EmptyResult EmptyCustomerFolder(CustomerFolder kind);

// Starts a program as the customer: the argument vector as given (never through a shell), in
// folder (empty: the customer's home). The process id, or -errno.
long LaunchAsCustomer(const std::vector<std::string>& arguments, const std::string& folder);

// Ends a process of the customer together with its process group; the helper refuses any
// other user's process. 0 or an errno value.
int TerminateCustomerProcess(unsigned long process);

}  // namespace pcsystem
