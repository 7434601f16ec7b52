#include "CLimitTmMachineList.h"

#include "SettingsRecords.h"
#include "common_settings/CorvalaConfig.h"
#include "shell/program_folder.h"

CLimitTmMachineList::CLimitTmMachineList(std::string cfgPath)
    : cfgPath_(cfgPath.empty() ? shell::ProgramFolder() + "/corvala.cfg" : std::move(cfgPath)) {}

void CLimitTmMachineList::Load() {
    names_.clear();
    const CorvalaConfig file(cfgPath_);
    // Only a missing Count stands for every machine type: a Count of 0 saved by the settings
    // page is a list with no machine type in it.
    const int count = file.ReadInt("LimitTmMachine", "Count", -1);
    if (count >= 0) {
        for (int i = 0; i < count; ++i) {
            const std::string key = "Item" + std::to_string(i);
            std::string name = file.ReadText("LimitTmMachine", key.c_str(), "", 16);
            if (!name.empty()) names_.push_back(std::move(name));
        }
        return;
    }
    const int types = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < types; ++i) {
        const std::string key = "MachineType" + std::to_string(i);
        if (const auto item = file.ReadRecord<MachineTypeItem>("MachineType", key.c_str()))
            names_.push_back(item->Name);
    }
}

void CLimitTmMachineList::Save() const {
    profile::ProfileBatch batch;
    batch.WriteString("LimitTmMachine", "Count", std::to_string(names_.size()));
    for (std::size_t i = 0; i < names_.size(); ++i)
        batch.WriteString("LimitTmMachine", "Item" + std::to_string(i), names_[i]);
    batch.Commit(cfgPath_.c_str(), true);
}

std::int32_t CLimitTmMachineList::IsAllowed(const std::string& name) const {
    for (const auto& entry : names_)
        if (entry == name) return 1;
    return 0;
}
