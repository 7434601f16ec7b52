/*
 * Turns money into member points and points into a cheaper charge, by a rule loaded from and saved
 * to the settings file. There are two ways of counting: AddDot, SubDot and DotAfter truncate
 * through CalcDot, while AddMemberDot and SubMemberDot round up through CalcMemberDot, so 25.00 at
 * 10.00 a point is 2 points in the first and 3 in the second. An AmountPerDot of zero switches the
 * points off in both. The methods that touch stored points use the connection given to Attach, so
 * it has to be called before them.
 */
#include "common_members/CMemberDotRule.h"

#include <algorithm>

#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "common_settings/CorvalaConfig.h"
#include "shell/program_folder.h"

namespace {
constexpr const char* kSection = "MemberDot";
}

CMemberDotRule::CMemberDotRule(std::string cfgPath)
    : cfgPath_(cfgPath.empty() ? shell::ProgramFolder() + "/corvala.cfg" : std::move(cfgPath)) {}

void CMemberDotRule::Attach(_Connection* memberConnection, Ibus_NetPubCPtr netPub) {
    memberConnection_ = _ConnectionPtr(memberConnection);
    netPub_ = std::move(netPub);
}

// Replaces the whole rule, so loading again does not double the levels. Without a readable General
// record the defaults apply, and their zero AmountPerDot means no points.
void CMemberDotRule::Load() {
    const CorvalaConfig file(cfgPath_);
    const MemberDotGeneral general =
        file.ReadRecord<MemberDotGeneral>(kSection, "General").value_or(MemberDotGeneral{});
    AmountPerDot = general.AmountPerDot;
    Mode = general.Mode;
    RecomputeFlag = general.RecomputeFlag;
    rates_.clear();
    const int count = file.ReadInt(kSection, "RateCount", 0);
    for (int i = 0; i < count; ++i) {
        const std::string key = "Rate" + std::to_string(i);
        // A level that cannot be read is skipped and the later ones move up, so the next Save
        // numbers them without the gap.
        if (auto rate = file.ReadRecord<MemberDotRate>(kSection, key.c_str()))
            rates_.push_back(std::move(*rate));
    }
}

void CMemberDotRule::Save() const {
    profile::ProfileBatch batch;
    WriteRecord(batch, kSection, "General", MemberDotGeneral{AmountPerDot, Mode, RecomputeFlag});
    batch.WriteString(kSection, "RateCount", std::to_string(rates_.size()));
    // Load goes by RateCount, so a Rate key numbered beyond it is not read back.
    for (std::size_t i = 0; i < rates_.size(); ++i)
        WriteRecord(batch, kSection, ("Rate" + std::to_string(i)).c_str(), rates_[i]);
    // The file holds the desk's passwords too.
    batch.Commit(cfgPath_.c_str(), true);
}

// Removes the first level of that name only; a later one with the same name stays and is what
// GetRate finds next.
void CMemberDotRule::RemoveRate(const std::string& name) {
    const auto found = std::find_if(rates_.begin(), rates_.end(),
                                    [&](const MemberDotRate& rate) { return rate.Name == name; });
    if (found != rates_.end()) rates_.erase(found);
}

// The pointer goes into rates_, so AddRate, RemoveRate or Load can leave it dangling; the same
// holds for FindRate.
const MemberDotRate* CMemberDotRule::GetRate(const std::string& name) const {
    for (const auto& rate : rates_)
        if (rate.Name == name) return &rate;
    return nullptr;
}

const MemberDotRate* CMemberDotRule::FindRate(const std::string& memberType,
                                              std::int32_t points) const {
    for (const auto& rate : rates_)
        if (rate.MemberType == memberType && rate.FirstDot <= points && points <= rate.LastDot)
            return &rate;
    return nullptr;
}

std::int32_t CMemberDotRule::CalcDot(CY amount) const {
    // Guards the division below.
    if (AmountPerDot.int64 == 0) return 0;
    // In double on purpose: the quotient of the two decimal amounts, truncated.
    const double quotient = (static_cast<double>(amount.int64) / 10000.0) /
                            (static_cast<double>(AmountPerDot.int64) / 10000.0);
    return static_cast<std::int32_t>(quotient);
}

// An empty answer means the points are off, which differs from a count of 0. Mode is not consulted
// here or in AddDot, so whether points are due at this moment is for the caller to decide.
std::optional<std::int32_t> CMemberDotRule::DotAfter(const std::string& memberID, CY amount,
                                                     std::int16_t kind) const {
    if (AmountPerDot.int64 == 0) return std::nullopt;
    const std::int32_t earned = CalcDot(amount);
    auto points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    const std::int32_t old = points.GetMemberDot(memberID, memberConnection_.get());
    // With 50 points and 12 earned, a kind of 1 under the recompute flag gives 12; otherwise the
    // result is 62.
    return kind == 1 && RecomputeFlag != 0 ? earned : old + earned;
}

std::int16_t CMemberDotRule::AddDot(const std::string& memberID, CY amount,
                                    std::int32_t updateLoggedOnUser, std::int16_t kind) {
    const std::optional<std::int32_t> after = DotAfter(memberID, amount, kind);
    if (!after) return 0;
    const std::int32_t now = *after;
    auto points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    points.UpdateMemberDot(memberID, now, memberConnection_.get());
    // The logged-on user gets the very number just stored, not a second calculation. A member who
    // is not logged on gives no user and is passed over.
    if (updateLoggedOnUser != 0 && netPub_) {
        auto users = InterfaceFrom<Ibus_UsersCPtr>(netPub_.GetUsers());
        if (auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(memberID)))
            user.PutMemberDot(now);
    }
    return 1;
}

std::int16_t CMemberDotRule::SubDot(const std::string& memberID, CY amount) {
    if (AmountPerDot.int64 == 0) return 0;
    const std::int32_t taken = CalcDot(amount);
    auto points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    const std::int32_t old = points.GetMemberDot(memberID, memberConnection_.get());
    // Under the recompute flag the old count is written back unchanged. Otherwise it stops at 0: 5
    // points less 8 leave 0.
    const std::int32_t now = RecomputeFlag != 0 ? old : std::max(0, old - taken);
    points.UpdateMemberDot(memberID, now, memberConnection_.get());
    return 1;
}

std::int32_t CMemberDotRule::CalcMemberDot(CY amount) const {
    const std::int64_t per = AmountPerDot.int64;
    if (per <= 0 || amount.int64 <= 0) return 0;
    // Adding per - 1 rounds a started point up in integers: 10.01 at 10.00 is (100100 + 99999) /
    // 100000 = 2, while 10.00 gives 199999 / 100000 = 1.
    return static_cast<std::int32_t>((amount.int64 + per - 1) / per);
}

std::int32_t CMemberDotRule::CurrentMemberDot(const std::string& memberID) const {
    auto points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    // The points are the validity row's: without one the object has nothing to read.
    const _RecordsetPtr rows = points.GetDotRt(memberID, memberConnection_.get());
    if (!rows || rows.GetRecordCount() < 1) return 0;
    return points.GetMemberDot(memberID, memberConnection_.get());
}

std::int16_t CMemberDotRule::AddMemberDot(const std::string& memberID, CY amount) {
    if (AmountPerDot.int64 == 0) return 0;
    const std::int32_t earned = CalcMemberDot(amount);
    // Under the recompute flag the stored count is not even read; the points of this amount
    // replace it.
    const std::int32_t now = RecomputeFlag == 0 ? CurrentMemberDot(memberID) + earned : earned;
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot(memberID, now, memberConnection_.get());
    return 1;
}

std::int16_t CMemberDotRule::SubMemberDot(const std::string& memberID, CY amount) {
    if (AmountPerDot.int64 == 0) return 0;
    const std::int32_t old = CurrentMemberDot(memberID);
    const std::int32_t now =
        RecomputeFlag == 0 ? std::max<std::int32_t>(0, old - CalcMemberDot(amount)) : old;
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot(memberID, now, memberConnection_.get());
    return 1;
}

// With 1.00 a point, 95 points and a charge of 20.00 reach 115. If that level starts at 100 with
// 10 free points and a discount of 90, points 100 to 110 are free: 20.00 less 10.00 is 10.00, and
// 90 percent of it is 9.00.
CY CMemberDotRule::CalcCharge(std::int32_t currentPoints, const std::string& memberType,
                              CY charge) const {
    const std::int32_t reached = currentPoints + CalcDot(charge);
    // The level is chosen by the points after this charge, so the charge that lifts a member into
    // a level already gets its terms.
    const MemberDotRate* rate = FindRate(memberType, reached);
    if (!rate) return charge;
    std::int64_t result = charge.int64;
    if (Mode == kModeAfterConsumption && rate->FreeDot != 0) {
        // The part of this charge's points that falls within the level's free stretch. It is zero
        // or less once the member has passed that stretch, and also when AmountPerDot is 0, as
        // reached then equals currentPoints.
        const std::int64_t overlap =
            static_cast<std::int64_t>(std::min(reached, rate->FirstDot + rate->FreeDot)) -
            std::max(currentPoints, rate->FirstDot);
        if (overlap > 0) {
            result -= AmountPerDot.int64 * overlap;
            if (result < 0) result = 0;
        }
    }
    // Currency arithmetic: the count of 1/10,000 times the rate, divided by 100, truncated.
    result = result * rate->Discount / 100;
    return CY{result};
}
