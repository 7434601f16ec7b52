#include "GCardHolderRecord.h"

#include <cstring>
#include <stdexcept>

#include "RecordSlots.h"

namespace {

// Every field with its place in the record, read and written by one table.
template <class Record, class Visit>
void Fields(Record& r, Visit&& visit) {
    visit.Text(r.CardNumber, 0, 11);
    visit.Byte(r.CardType, 11);
    visit.Date(r.OpenDate, 16);
    visit.Date(r.ValidUntil, 24);
    visit.Text(r.PubCode, 32, 11);
    visit.Text(r.PubName, 43, 31);
    visit.Text(r.Name, 74, 31);
    visit.Text(r.CertificateType, 105, 3);
    visit.Text(r.CertificateID, 108, 19);
    visit.Text(r.Company, 127, 31);
    visit.Text(r.Country, 158, 31);
    visit.Text(r.Detail, 189, 35);
    visit.Date(r.Birthday, 224);
    visit.Text(r.Password, 232, 11);
    visit.Byte(r.Sex, 243);
    visit.Text(r.GuardianName, 244, 31);
    visit.Byte(r.GuardianSex, 275);
    visit.Date(r.GuardianBirthday, 280);
    visit.Text(r.GuardianCertificateType, 288, 3);
    visit.Text(r.GuardianCertificateID, 291, 19);
    visit.Text(r.GuardianRelation, 310, 11);
    visit.Text(r.GuardianPhone, 321, 31);
}

// Finds the first text slot without its terminator.
struct TerminatorCheck {
    const char* data;
    std::size_t* unterminated;
    void Text(const std::string&, std::size_t at, std::size_t size) const {
        if (*unterminated == 0 && std::memchr(data + at, '\0', size) == nullptr)
            *unterminated = at + 1;
    }
    void Byte(const std::uint8_t&, std::size_t) const {}
    void Date(const DATE&, std::size_t) const {}
};

}  // namespace

GCardHolderRecord GCardHolderRecord::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize)
        throw std::invalid_argument("one-card record: " + std::to_string(bytes.size()) +
                                    " bytes, not " + std::to_string(kSize));
    GCardHolderRecord record;
    Fields(record, record_slots::Reader{bytes.data(), "one-card record"});
    return record;
}

std::optional<GCardHolderRecord> GCardHolderRecord::FromMessage(std::string_view bytes,
                                                                std::string* error) {
    auto refuse = [error](std::string why) -> std::optional<GCardHolderRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() != kSize)
        return refuse("one-card record of " + std::to_string(bytes.size()) + " bytes, not " +
                      std::to_string(kSize));
    std::size_t unterminated = 0;  // the slot's offset + 1
    const GCardHolderRecord none;
    Fields(none, TerminatorCheck{bytes.data(), &unterminated});
    if (unterminated != 0)
        return refuse("one-card record: the text at byte " + std::to_string(unterminated - 1) +
                      " has no terminator");
    try {
        return FromBytes(bytes);
    } catch (const std::invalid_argument& e) {
        return refuse(e.what());
    }
}

std::string GCardHolderRecord::ToBytes() const {
    std::string bytes(kSize, '\0');
    Fields(*this, record_slots::Writer{bytes.data()});
    return bytes;
}
