#include "model.h"

namespace idlgen {

const Interface* CoClass::DefaultInterface() const {
    const Interface* first = nullptr;
    for (const auto& entry : entries) {
        if (entry.isSource) continue;
        if (entry.isDefault) return entry.target;
        if (!first) first = entry.target;
    }
    return first;
}

const Interface* CoClass::DefaultSource() const {
    const Interface* first = nullptr;
    for (const auto& entry : entries) {
        if (!entry.isSource) continue;
        if (entry.isDefault) return entry.target;
        if (!first) first = entry.target;
    }
    return first;
}

const Interface* Description::FindInterface(const std::string& wanted) const {
    for (const auto& interface : interfaces)
        if (interface.name == wanted) return &interface;
    for (const auto& imported : imports)
        if (const Interface* found = imported->FindInterface(wanted)) return found;
    return nullptr;
}

const CoClass* Description::FindCoClass(const std::string& wanted) const {
    for (const auto& coclass : coclasses)
        if (coclass.name == wanted) return &coclass;
    for (const auto& imported : imports)
        if (const CoClass* found = imported->FindCoClass(wanted)) return found;
    return nullptr;
}

}  // namespace idlgen
