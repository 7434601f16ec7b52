// CurrentData.dat: the time of the snapshot, then one 169-byte record of ten GBK texts per
// logged-on user, in the order of the user table. Readers take the length as 4 + 169 x n.
//
// (1) The file is written under a temporary name and renamed, so the uploader never reads half
//     a snapshot; a folder that cannot take the file, or a pass that fails, leaves the previous
//     one in place.
// (2) The file is the owner's only (0600), as the databases and settings beside it.
// (3) The pass changes the users' RefreshFlag and CmptCharge exactly as a refresh pass does,
//     applying the reminder mark to every user.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CServerContext.h"
#include "CUserListModel.h"
#include "clock/clock.h"
#include "common_settings/CurrentDataFile.h"
#include "text/gbk.h"
#include "text/ole_date.h"

namespace {

constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// A text GBK cannot hold is left empty rather than losing the snapshot.
void PutField(CurrentDataRecord& record, int index, const std::string& utf8) {
    record.Texts[index] = text::TryGbkFromUtf8(utf8) ? utf8 : std::string();
}

}  // namespace

void CUserListModel::SaveCurrentData() {
    const std::string path = context_->ProgramFolder + "/CurrentData.dat";
    const std::string temporary = path + ".tmp";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return;
    // Account numbers and amounts: the owner's, like the other files of the folder.
    std::error_code modeError;
    std::filesystem::permissions(temporary, kOwnerOnly, modeError);
    const std::int32_t taken = static_cast<std::int32_t>(timekeeping::Now());
    const unsigned char header[4] = {
        static_cast<unsigned char>(taken), static_cast<unsigned char>(taken >> 8),
        static_cast<unsigned char>(taken >> 16), static_cast<unsigned char>(taken >> 24)};
    file.write(reinterpret_cast<const char*>(header), 4);

    // A failed call ends the pass; the half-written snapshot goes, the last whole one stays.
    try {
        auto users = Users();
        auto machines = Machines();
        const DATE now = timekeeping::NowDate();
        const LONG count = users.GetCount();
        for (LONG i = 1; i <= count; ++i) {
            auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
            CurrentDataRecord record;
            PutField(record, 0, user.GetUserID().utf8());
            PutField(record, 1, user.GetUserType().utf8());
            PutField(record, 2, GetUseModeText(user.GetUseMode()));
            PutField(record, 3, user.GetMachineID().utf8());
            PutField(record, 4, context_->GetRegisterStateName(user.GetRegistered()));
            const DATE begin = user.GetBeginTm();
            PutField(record, 5, text::FormatDate(begin, "%m/%d %H:%M"));
            PutField(record, 6, GetUseTimeText(begin));
            PutField(record, 7,
                     "￥" + MoneyText(CY{user.GetAdvPaymentCash().int64 +
                                         user.GetAdvPaymentRsv().int64}));
            const CY charge = RoundCharge(user, CurrentCharge(user, machines, now));
            const CY consumption{charge.int64 + user.GetServiceCharge().int64};
            MarkReminder(user, consumption);
            PutField(record, 8, "￥" + MoneyText(consumption));
            PutField(record, 9, GetTimerText(user, consumption));
            const auto bytes = fields::Encode(record);
            file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    } catch (...) {
        file.close();
        std::error_code error;
        std::filesystem::remove(temporary, error);
        throw;
    }
    file.close();
    std::error_code error;
    if (file.fail()) {
        std::filesystem::remove(temporary, error);
        return;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
}
