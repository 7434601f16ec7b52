#include "users/PayJournal.h"

#include <cstring>
#include <fstream>
#include <optional>

#include "durable/durable_file.h"
#include "shell/program_folder.h"
#include "text/gbk.h"

namespace {

constexpr std::size_t kUserIDSlot = 24;

template <class T>
void Put(unsigned char* at, T value) {
    static_assert(sizeof(T) == 8);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Characters without a GBK code are left out rather than losing the whole number.
std::string GbkOf(std::u16string_view userID) {
    if (std::optional<std::string> whole = text::TryGbkFromUtf16(userID)) return *whole;
    std::string kept;
    for (std::size_t i = 0; i < userID.size(); ++i) {
        // A pair only when a low surrogate follows; a lone one goes alone.
        const bool pair = userID[i] >= 0xD800 && userID[i] < 0xDC00 && i + 1 < userID.size() &&
                          userID[i + 1] >= 0xDC00 && userID[i + 1] < 0xE000;
        const std::size_t length = pair ? 2 : 1;
        if (std::optional<std::string> one = text::TryGbkFromUtf16(userID.substr(i, length)))
            kept += *one;
        i += length - 1;
    }
    return kept;
}

}  // namespace

std::array<unsigned char, kPayDataRecordSize> PayDataBytes(const PayDataRecord& record) {
    std::array<unsigned char, kPayDataRecordSize> bytes{};
    text::WriteSlot(reinterpret_cast<char*>(bytes.data()), kUserIDSlot,
                    GbkOf(record.UserID.view()));
    Put(bytes.data() + 24, record.Begin);
    Put(bytes.data() + 32, record.End);
    Put(bytes.data() + 40, record.ComputerConsume.int64);
    Put(bytes.data() + 48, record.ServiceConsume.int64);
    Put(bytes.data() + 56, record.PaymentByCash.int64);
    Put(bytes.data() + 64, record.FactPaymentByCash.int64);
    return bytes;
}

std::string PayDataPath() { return shell::ProgramFolder() + "/PayData.dat"; }

bool AppendPayData(const std::string& path, const PayDataRecord& record) {
    const auto bytes = PayDataBytes(record);
    // Programs append under an exclusive lock, so a record the disk took only part of is cut
    // back exactly; synced, because the desk has been told the settlement is done.
    durable::AppendOptions options;
    options.lock = durable::AppendLock::Exclusive;
    options.sync = true;
    return durable::AppendRecord(path, bytes.data(), bytes.size(), options);
}

bool AppendPayDataOnce(const std::string& path, const PayDataRecord& record) {
    const auto bytes = PayDataBytes(record);
    std::ifstream journal(path, std::ios::binary);
    std::array<unsigned char, kPayDataRecordSize> held{};
    while (journal.read(reinterpret_cast<char*>(held.data()), held.size()))
        if (held == bytes) return true;
    return AppendPayData(path, record);
}
