/*
 * Converts a machine-list record to and from its 42 raw bytes through the shared record-field
 * helpers.
 */
#include "machines/MachineItem.h"

MachineItem MachineItem::Decode(const unsigned char (&record)[kSize]) {
    MachineItem item;
    fields::Read(item, record, fields::ByteOrder::Intel, fields::TextRule::Writable);
    return item;
}

void MachineItem::Encode(unsigned char (&record)[kSize]) const { fields::Write(*this, record); }
