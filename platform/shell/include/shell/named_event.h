// A manual-reset event shared by the programs of one PC: a file of the runtime folder. Setting
// it creates the file; it stays set until Reset removes it. A waiter watches the folder, so it
// wakes as soon as the event is set; one left behind by a crash only ends a wait early.
#pragma once

#include <string>

namespace shell {

class NamedEvent {
public:
    // The file is "<name>.event" in folder (the runtime folder when empty).
    explicit NamedEvent(std::string name, std::string folder = {});

    bool Set();
    void Reset();
    bool IsSet() const;
    // True when the event is set within timeoutMs.
    bool Wait(int timeoutMs) const;
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace shell
