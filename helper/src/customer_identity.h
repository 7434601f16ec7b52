// Work done as the customer: in a child process that has dropped every privilege to the
// customer's uid and gid, so the kernel checks each step as it would for the customer.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "system/customer.h"

namespace nestiva_helper {

struct Customer {
    uid_t uid;
    gid_t gid;
    std::string home;
};

// Deletes everything inside folder, keeps folder itself, never follows a symbolic link (on
// the way to folder neither). error is set when folder cannot be opened.
pcsystem::EmptyResult EmptyFolderAs(const Customer& customer, const std::string& folder);

// Starts arguments[0] (looked up on PATH) with the arguments as given, in folder (empty: the
// home), in a session of its own. The process id, or -errno.
long LaunchAs(const Customer& customer, const std::vector<std::string>& arguments,
              const std::string& folder);

// The contents of folder deleted in the calling process: the part EmptyFolderAs runs in the
// customer's child.
pcsystem::EmptyResult EmptyFolderHere(const std::string& folder);

}  // namespace nestiva_helper
