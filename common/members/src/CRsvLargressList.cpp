#include "common_members/CRsvLargressList.h"

#include <algorithm>

#include "common_settings/CorvalaConfig.h"
#include "shell/program_folder.h"

namespace {
constexpr const char* kSection = "RsvLargress";
}

CRsvLargressList::CRsvLargressList(std::string cfgPath)
    : cfgPath_(cfgPath.empty() ? shell::ProgramFolder() + "/corvala.cfg" : std::move(cfgPath)) {}

void CRsvLargressList::Load() {
    items_.clear();
    const CorvalaConfig file(cfgPath_);
    const int count = file.ReadInt(kSection, "Count", 0);
    for (int i = 0; i < count; ++i) {
        const std::string key = "Item" + std::to_string(i);
        if (const auto item = file.ReadRecord<RsvLargressItem>(kSection, key.c_str()))
            items_.push_back(*item);
    }
}

void CRsvLargressList::Save() const {
    profile::ProfileBatch batch;
    batch.WriteString(kSection, "Count", std::to_string(items_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i)
        WriteRecord(batch, kSection, ("Item" + std::to_string(i)).c_str(), items_[i]);
    batch.Commit(cfgPath_.c_str(), true);
}

void CRsvLargressList::Remove(CY amount) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const RsvLargressItem& item) {
        return item.Rsv.int64 == amount.int64;
    });
    if (found != items_.end()) items_.erase(found);
}

CY CRsvLargressList::GetLargress(CY amount) const {
    for (const auto& item : items_)
        if (item.Rsv.int64 == amount.int64) return item.Largress;
    return CY{0};
}
