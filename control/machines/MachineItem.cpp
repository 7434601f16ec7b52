#include "machines/MachineItem.h"

#include <cstring>

#include "text/gbk.h"

namespace {

constexpr std::size_t kIPAddrOffset = 17;
constexpr std::size_t kTypeOffset = 34;
constexpr std::size_t kMacOffset = 36;

std::string Slot(const unsigned char* slot) {
    return text::CutGbk(text::ReadSlot(reinterpret_cast<const char*>(slot), MachineItem::kTextSlot),
                        MachineItem::kTextSlot - 1);
}

}  // namespace

MachineItem MachineItem::Decode(const unsigned char (&record)[kSize]) {
    MachineItem item;
    item.machineID = Slot(record);
    item.ipAddr = Slot(record + kIPAddrOffset);
    item.machineType =
        static_cast<std::int16_t>(record[kTypeOffset] | (record[kTypeOffset + 1] << 8));
    std::memcpy(item.mac, record + kMacOffset, sizeof item.mac);
    return item;
}

void MachineItem::Encode(unsigned char (&record)[kSize]) const {
    std::memset(record, 0, kSize);
    text::WriteSlot(reinterpret_cast<char*>(record), kTextSlot, machineID);
    text::WriteSlot(reinterpret_cast<char*>(record + kIPAddrOffset), kTextSlot, ipAddr);
    const auto type = static_cast<std::uint16_t>(machineType);
    record[kTypeOffset] = static_cast<unsigned char>(type & 0xFF);
    record[kTypeOffset + 1] = static_cast<unsigned char>(type >> 8);
    std::memcpy(record + kMacOffset, mac, sizeof mac);
}
