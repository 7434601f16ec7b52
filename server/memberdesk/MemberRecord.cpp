/*
 * Converts a member between the 248-byte body and UTF-8 fields. One table of slots, Fields(),
 * drives both directions, so reading and writing cannot disagree about an offset.
 */
#include "MemberRecord.h"

#include <stdexcept>

#include "RecordSlots.h"

namespace {

// Record is deduced as const when ToBytes() calls and as mutable when FromBytes() does, so one
// list serves both visitors.
template <class Record, class Visit>
void Fields(Record& r, Visit&& visit) {
    visit.Text(r.MemberID, 0, 13);
    visit.Text(r.MemberType, 13, 17);
    visit.Text(r.Name, 30, 31);
    visit.Text(r.CertificateType, 61, 3);
    visit.Text(r.CertificateID, 64, 19);
    visit.Text(r.Company, 83, 31);
    visit.Text(r.Country, 114, 11);
    visit.Text(r.Detail, 125, 31);
    visit.Text(r.Pswd, 156, 12);
    visit.Date(r.OpenDate, 168);
    visit.Money(r.Deposit, 176);
    visit.Text(r.PubTitle, 184, 31);
    // This slot ends at 215 + 31 = 246; the two bytes after it are not visited and stay zero when
    // written.
    visit.Text(r.Remark, 215, 31);
}

}  // namespace

MemberRecord MemberRecord::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize)
        throw std::invalid_argument("member record: " + std::to_string(bytes.size()) +
                                    " bytes, not " + std::to_string(kSize));
    MemberRecord record;
    Fields(record, record_slots::Reader{bytes.data(), "member record"});
    return record;
}

std::string MemberRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    Fields(*this, record_slots::Writer{bytes.data()});
    return bytes;
}
