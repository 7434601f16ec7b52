/*
 * Loads the machine list into a vector sorted by number and answers lookups from it. Init reads
 * the profile, decodes each record, asks the user table who sits at the machine and passes the
 * result to File, which keeps the order that GetByMachineID's binary search relies on. All lookups
 * hand out the stored objects themselves, so a change made through one is seen by the next caller.
 */
#include "machines/bus_MachinesC.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "com/bstr.h"
#include "com/member.h"
#include "machines/MachineItem.h"
#include "profile/parsed_profile.h"
#include "text/gbk.h"

namespace {

constexpr const char* kSection = "IPAddr";

// The caller receives a reference of his own and has to release it. For no machine the variant is
// still VT_DISPATCH, with a null pointer, so a caller must test the pointer and not the type.
void GiveMachine(VARIANT* out, Ibus_MachineC* machine) {
    VariantInit(out);
    out->vt = VT_DISPATCH;
    out->pdispVal = machine;
    if (machine) machine->AddRef();
}

// The number of the user that the user table seats at the machine, or empty text.
com::Bstr UserAt(Ibus_UsersC* users, const com::Bstr& machineID) {
    if (!users) return com::Bstr("");
    com::Variant found;
    if (FAILED(users->GetByMachineID(machineID, found.Out())) || found.vt != VT_DISPATCH ||
        !found.pdispVal)
        return com::Bstr("");
    com::ComPtr<Ibus_UserC> user;
    if (FAILED(com::ComPtr<IDispatch>(found.pdispVal).As(user))) return com::Bstr("");
    com::Bstr userID;
    if (FAILED(user->get_UserID(userID.Out())) || !userID.get()) return com::Bstr("");
    return userID;
}

// Gives nullopt for bytes that do not convert, so that Init can tell a damaged text from an empty
// one.
std::optional<com::Bstr> BstrFromGbk(const std::string& gbk) {
    std::optional<std::u16string> utf16 = text::TryUtf16FromGbk(gbk);
    if (!utf16) return std::nullopt;
    return com::Bstr(std::u16string_view(*utf16));
}

}  // namespace

// Inserts at the sorted place and never appends blindly: with "10" and "9" filed, "2" goes between
// them, since bytes are compared and not numbers.
void Cbus_MachinesC::File(std::string machineID, com::ComPtr<Cbus_MachineC> machine) {
    auto at = std::lower_bound(
        machines_.begin(), machines_.end(), machineID,
        [](const Entry& entry, const std::string& key) { return entry.machineID < key; });
    if (at != machines_.end() && at->machineID == machineID) {
        at->machine = std::move(machine);  // the later item of one number wins
    } else {
        machines_.insert(at, Entry{std::move(machineID), std::move(machine)});
    }
}

HRESULT Cbus_MachinesC::Init(BSTR FilePath, IDispatch* Users) {
    // A repeated Init replaces the table. Machines handed out earlier live on through their
    // holders' references but are no longer found here.
    machines_.clear();
    com::ComPtr<Ibus_UsersC> users;
    if (Users) com::ComPtr<IDispatch>(Users).As(users);

    const std::string path = com::Utf8FromBstr(FilePath);
    // Read once; the count is bounded by the keys the section holds, so a damaged "Num" costs
    // nothing but its message.
    std::string problem;
    const profile::ParsedProfile file = profile::ParsedProfile::Read(path, &problem);
    if (!problem.empty()) std::cerr << path << ": " << problem << "; no machines are read\n";
    int count = profile::GetProfileInt(file, kSection, "Num", 0);
    const std::size_t keys = file.KeyCount(kSection);
    // A "Num" of 5000 in a section of 31 keys is cut to 31, so IP0 to IP30 are tried. The test for
    // a positive count comes first because a negative one would turn into a huge number in the
    // cast; it simply runs no loop.
    if (count > 0 && static_cast<std::size_t>(count) > keys) {
        std::cerr << path << ": [" << kSection << "] Num: " << count
                  << " is more than the section holds (" << keys << " keys); only those are read\n";
        count = static_cast<int>(keys);
    }
    for (int i = 0; i < count; ++i) {
        const std::string key = "IP" + std::to_string(i);
        unsigned char record[MachineItem::kSize];
        if (!profile::GetProfileStruct(file, kSection, key.c_str(), record, sizeof record)) {
            // Only a key that exists but does not hold a proper record is reported. A gap in the
            // numbering is passed over in silence, and the keys after it are still read.
            if (file.Get(kSection, key))
                std::cerr << path << ": [" << kSection << "] " << key << ": not a record of "
                          << sizeof record << " bytes; the machine is left out\n";
            continue;
        }
        const MachineItem item = MachineItem::Decode(record);
        std::optional<com::Bstr> machineID = BstrFromGbk(item.machineID);
        std::optional<com::Bstr> ipAddr = BstrFromGbk(item.ipAddr);
        if (!machineID || !ipAddr) continue;  // texts that are no GBK: a damaged item
        // Asked once, at load; this table does not follow later changes of seat.
        com::Bstr usedBy = UserAt(users.get(), *machineID);
        com::ComPtr<Cbus_MachineC> machine(new Cbus_MachineC());
        machine->Fill(std::move(*machineID), std::move(*ipAddr), item.mac, item.machineType,
                      std::move(usedBy));
        // Filed under the record's own bytes, not the converted text, because lookups compare GBK
        // bytes.
        File(item.machineID, std::move(machine));
    }
    return S_OK;
}

HRESULT Cbus_MachinesC::GetByMachineID(BSTR MachineID, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    Ibus_MachineC* found = nullptr;
    if (std::optional<std::string> key = text::TryGbkFromUtf16(com::View(MachineID))) {
        // Must order entries exactly as File does, or the binary search would miss machines that
        // are there. The key is the number at load time, so a later put_MachineID does not change
        // where a machine is found.
        auto at = std::lower_bound(
            machines_.begin(), machines_.end(), *key,
            [](const Entry& entry, const std::string& k) { return entry.machineID < k; });
        if (at != machines_.end() && at->machineID == *key) found = at->machine.get();
    }
    GiveMachine(pVal, found);
    return S_OK;
}

HRESULT Cbus_MachinesC::GetByIPAddr(BSTR IPAddr, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    const std::u16string_view wanted = com::View(IPAddr);
    Ibus_MachineC* found = nullptr;
    // The table is not sorted by address, so every entry may have to be looked at. The address
    // compared is the machine's current one, put_IPAddr included, and of two machines with the
    // same address the one with the lower number in byte order is found.
    for (const Entry& entry : machines_) {
        if (entry.machine->IPAddr().view() == wanted) {
            found = entry.machine.get();
            break;
        }
    }
    GiveMachine(pVal, found);
    return S_OK;
}

HRESULT Cbus_MachinesC::get_Count(LONG* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(machines_.size());
    return S_OK;
}

HRESULT Cbus_MachinesC::get_Item(LONG Index, VARIANT* pVal) {
    if (!pVal) return E_POINTER;
    VariantInit(pVal);
    // Index 1 is machines_[0] and the count itself is the last valid index. Testing for less than
    // 1 first keeps a negative index away from the unsigned cast, and a refused index leaves an
    // empty variant behind.
    if (Index < 1 || static_cast<std::size_t>(Index) > machines_.size()) return E_INVALIDARG;
    GiveMachine(pVal, machines_[static_cast<std::size_t>(Index) - 1].machine.get());
    return S_OK;
}

HRESULT Cbus_MachinesC::get_CurSortItem(SHORT* pVal) { return com::Give(pVal, curSortItem_); }

HRESULT Cbus_MachinesC::put_CurSortItem(SHORT newVal) {
    // Only remembered for the caller; the table stays in machine-number order, which the lookups
    // need.
    curSortItem_ = newVal;
    return S_OK;
}
