// The machine types on which time-package members may log on, kept in corvala.cfg
// [LimitTmMachine]. A missing Count means every machine type; a Count of 0 means none.
#pragma once

#include <string>
#include <vector>

class CLimitTmMachineList {
public:
    // The settings file of the running program's folder unless another is given.
    explicit CLimitTmMachineList(std::string cfgPath = {});

    void Load();
    // Count, then Item0, Item1, ...; keys of an earlier, longer list stay beyond the Count.
    void Save() const;
    void Add(const std::string& name) { names_.push_back(name); }
    void RemoveAll() { names_.clear(); }
    std::int32_t IsAllowed(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::string cfgPath_;
    std::vector<std::string> names_;
};
