#include "common_settings/MachineTypeItem.h"

#include "common_settings/CorvalaConfig.h"

namespace settings {

namespace {

// Stops at the first item the test accepts; the list is short and read afresh each time, as
// the settings sheet may have changed it since.
template <class Test>
std::optional<MachineTypeItem> FindItem(const CorvalaConfig& file, Test test) {
    const int count = file.ReadInt("MachineType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        auto item = file.ReadRecord<MachineTypeItem>("MachineType",
                                                     ("MachineType" + std::to_string(i)).c_str());
        if (item && test(*item)) return item;
    }
    return std::nullopt;
}

}  // namespace

std::string MachineTypeName(const CorvalaConfig& file, std::int16_t code) {
    auto item = FindItem(file, [code](const MachineTypeItem& i) { return i.Code == code; });
    return item ? item->Name : std::string();
}

std::int16_t MachineTypeCode(const CorvalaConfig& file, const std::string& name) {
    auto item = FindItem(file, [&name](const MachineTypeItem& i) { return i.Name == name; });
    return item ? item->Code : 0;
}

}  // namespace settings
