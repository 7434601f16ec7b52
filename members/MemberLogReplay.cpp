/*
 * Replays a member change log into the member database. ReplayMemberLog locks the file, reads its
 * whole records, decodes them one by one with ReadMemberLogRecord and lets Replay turn each into
 * calls on the member objects. Records run in file order, which matters because some set a
 * member's data and others add to or subtract from the balance. A record that can't be decoded or
 * is refused is counted and the rest go on. The lock is held until the replay returns.
 */
#include "MemberLogReplay.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "ADODBPtr.h"
#include "HarroletPtr.h"
#include "ado/connection_syncs.h"
#include "common_binding/Binding.h"
#include "text/gbk.h"

namespace {

// The record's fields by offset, as the member objects write them.
struct TextSlot {
    // A pointer to member, so that one loop can fill all the text fields of an entry.
    std::string MemberLogEntry::*field;
    std::size_t offset;
    std::size_t size;
};
// Offsets and sizes must follow MemberAccountRecord: each slot starts where the one before ends,
// as Name at 13 + 17 = 30. Pswd ends at 156 + 12 = 168, where the date and the money take 8 bytes
// each, so PubTitle starts at 184. Remark ends at 215 + 33 = 248.
constexpr TextSlot kTextSlots[] = {
    {&MemberLogEntry::MemberID, 0, 13},       {&MemberLogEntry::MemberType, 13, 17},
    {&MemberLogEntry::Name, 30, 31},          {&MemberLogEntry::CertificateType, 61, 3},
    {&MemberLogEntry::CertificateID, 64, 19}, {&MemberLogEntry::Company, 83, 31},
    {&MemberLogEntry::Country, 114, 11},      {&MemberLogEntry::Detail, 125, 31},
    {&MemberLogEntry::Pswd, 156, 12},         {&MemberLogEntry::PubTitle, 184, 31},
    {&MemberLogEntry::Remark, 215, 33},
};
constexpr std::size_t kOpenDateAt = 168;
constexpr std::size_t kMoneyAt = 176;
constexpr std::size_t kMemberDotAt = 248;
// The points take 4 bytes at 248; bytes 252 to 255 are skipped so that this 8-byte date starts at
// a multiple of 8.
constexpr std::size_t kEndTmAt = 256;
constexpr std::size_t kTypeAt = 264;

// The lowest byte comes first: E8 03 00 00 gives 232 + 3 * 256 = 1000. The cast to unsigned char
// keeps bytes from 80 up from being sign-extended over the higher ones. The caller must make sure
// that at + size lies within bytes, and size may be 8 at most.
std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

DATE DateAt(std::string_view bytes, std::size_t at) {
    const std::uint64_t bits = LittleEndian(bytes, at, 8);
    DATE date;
    // DATE is a double, so its bit pattern is copied; a cast would convert the integer's value
    // instead.
    std::memcpy(&date, &bits, sizeof date);
    return date;
}

// (1) The log held exclusively; a lock another replay holds is waited for a moment only.
class HeldLog {
public:
    // A missing file, or a symbolic link as the last part of the path, fails to open and leaves
    // Held() false, just as a lock not obtained does.
    explicit HeldLog(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)) {
        if (fd_ < 0) return;
        // 50 tries with 20 ms after each give up after about one second. The lock is advisory: it
        // keeps out only programs that also take flock on the file.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~HeldLog() {
        // Closing the descriptor also releases the lock.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    bool Held() const { return locked_; }
    // (2) The whole records, read under the lock.
    std::vector<char> ReadRecords() const {
        std::vector<char> bytes;
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        // An incomplete record at the end is cut off: with two whole records and 10 bytes more,
        // the division gives 2 and the 10 bytes go. They count neither as a record nor as failed.
        bytes.resize(bytes.size() / kMemberLogRecordSize * kMemberLogRecordSize);
        return bytes;
    }

private:
    int fd_;
    bool locked_ = false;
};

// The calls a record stands for; an unknown type makes none. Throws com::ComError when refused.
void Replay(const MemberLogEntry& e, const Ibus_MemberMPtr& members,
            const Ibus_MemberLimitTmMPtr& limits, _Connection* member) {
    switch (e.RecordType) {
        case 1:
            // Removing first lets the record replace a member who is already there.
            members.Remove(e.MemberID, member);
            members.Add(e.MemberID, e.MemberType, e.Name, e.CertificateType, e.CertificateID,
                        e.Company, e.Country, e.Detail, e.Pswd, e.OpenDate, e.Money, e.PubTitle,
                        e.Remark, member);
            break;
        case 2:
            // Types 2 and 3 carry a difference, not a balance, so replaying one twice moves the
            // money twice.
            members.AddMoney(e.MemberID, e.Money, member);
            break;
        case 3:
            members.SubMoney(e.MemberID, e.Money, member);
            break;
        case 4:
            members.Remove(e.MemberID, member);
            break;
        case 5:
            // The opening date is not passed here, unlike in type 1.
            members.Update(e.MemberID, e.MemberType, e.Name, e.CertificateType, e.CertificateID,
                           e.Company, e.Country, e.Detail, e.Pswd, e.Money, e.PubTitle, e.Remark,
                           member);
            break;
        case 6:
            members.UpdatePswd(e.MemberID, e.Pswd, member);
            break;
        case 7:
            limits.UpdateMemberDot(e.MemberID, e.MemberDot, member);
            break;
        case 8:
            limits.UpdateValidDate(e.MemberID, e.EndTm, member);
            break;
        case 9:
            // Begin and end both from the record's one date; its points as the flag.
            limits.Remove(e.MemberID, member);
            limits.Add(e.MemberID, e.EndTm, e.EndTm, e.MemberDot, member);
            break;
        default:
            // No call and no exception, so an unknown type is not counted as failed.
            break;
    }
}

}  // namespace

// Gives nullopt for bytes shorter than a record, a text slot without a NUL or a text that is not
// valid GBK. The numbers and dates are taken as they stand.
std::optional<MemberLogEntry> ReadMemberLogRecord(std::string_view bytes) {
    if (bytes.size() < kMemberLogRecordSize) return std::nullopt;
    MemberLogEntry entry;
    for (const TextSlot& slot : kTextSlots) {
        const std::string_view field = bytes.substr(slot.offset, slot.size);
        const std::size_t end = field.find('\0');
        // A slot of 13 bytes holds at most 12 bytes of text. What follows the first NUL is
        // ignored.
        if (end == std::string_view::npos) return std::nullopt;
        auto text = text::TryUtf8FromGbk(field.substr(0, end));
        if (!text) return std::nullopt;
        entry.*slot.field = std::move(*text);
    }
    entry.OpenDate = DateAt(bytes, kOpenDateAt);
    entry.Money = CY{static_cast<std::int64_t>(LittleEndian(bytes, kMoneyAt, 8))};
    entry.MemberDot = static_cast<std::int32_t>(LittleEndian(bytes, kMemberDotAt, 4));
    entry.EndTm = DateAt(bytes, kEndTmAt);
    entry.RecordType = static_cast<std::int32_t>(LittleEndian(bytes, kTypeAt, 4));
    return entry;
}

// `opened` stays false when the file could not be opened or locked; opened with 0 records means
// there was nothing to replay. The log is read only and neither emptied nor marked here.
MemberLogReplay ReplayMemberLog(const std::string& path, _Connection* member) {
    MemberLogReplay outcome;
    HeldLog log(path);
    if (!log.Held()) return outcome;
    outcome.opened = true;
    const std::vector<char> bytes = log.ReadRecords();
    outcome.records = static_cast<int>(bytes.size() / kMemberLogRecordSize);
    if (outcome.records == 0) return outcome;

    const auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    const auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    // (3) Every record commits on its own, the syncs held back to one at the end.
    ado::DeferredSyncs syncs(member);
    for (int i = 0; i < outcome.records; ++i) {
        // A view into bytes, not a copy; bytes must not change while the loop runs.
        const std::string_view record(bytes.data() + i * kMemberLogRecordSize,
                                      kMemberLogRecordSize);
        const auto entry = ReadMemberLogRecord(record);
        if (!entry) {
            ++outcome.failed;
            continue;
        }
        try {
            Replay(*entry, members, limits, member);
        } catch (const com::ComError&) {
            // A refused record does not stop the replay; the records after it are still tried.
            ++outcome.failed;
        }
    }
    // Commits that may not be on the disk count as not replayed.
    if (FAILED(syncs.Sync())) outcome.failed = outcome.records;
    return outcome;
}
