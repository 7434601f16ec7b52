// Starting a program without a shell: the arguments reach it exactly as given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace shell {

// argv[0] is the program's path; `folder` (when not empty) becomes its working folder.
// Gives the child's id, or -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& folder = {});
// Waits until the child has ended without collecting it, so its id cannot be reused meanwhile.
void AwaitExit(pid_t child);
// Collects an ended child.
void Collect(pid_t child);
// Collects the child's exit on a thread of its own, so a started program never lingers as a
// zombie; `ended` runs (on that thread) just before it is collected.
void ReapWhenDone(pid_t child, std::function<void()> ended = {});
// The first executable of that name in a folder of PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace shell
