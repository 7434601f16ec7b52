// The stored-value bonus rules of corvala.cfg [RsvLargress]: a top-up of exactly an item's
// amount earns the item's bonus. Items keep the order of reading and adding; the first match
// wins; amounts need not be unique.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/types.h"
#include "common_fields/RecordFields.h"

// 24 bytes in the file; the last 8 are reserved, zero when written.
struct RsvLargressItem {
    static constexpr std::size_t kSize = 24;
    using Bytes = std::array<unsigned char, kSize>;

    CY Rsv{0};       // the top-up amount
    CY Largress{0};  // the bonus on top of it

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Amount(r.Rsv, 0);
        walk.Amount(r.Largress, 8);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<RsvLargressItem> Decode(const Bytes& bytes) {
        return fields::TryRead<RsvLargressItem>(bytes);
    }
    bool operator==(const RsvLargressItem& other) const {
        return Rsv.int64 == other.Rsv.int64 && Largress.int64 == other.Largress.int64;
    }
};

class CRsvLargressList {
public:
    // The settings file of the running program's folder unless another is given.
    explicit CRsvLargressList(std::string cfgPath = {});

    void Load();
    // Count, then Item0, Item1, ...; keys of an earlier, longer list stay beyond the Count.
    void Save() const;
    void Add(const RsvLargressItem& item) { items_.push_back(item); }
    void Remove(CY amount);
    CY GetLargress(CY amount) const;
    const std::vector<RsvLargressItem>& Items() const { return items_; }

private:
    std::string cfgPath_;
    std::vector<RsvLargressItem> items_;
};
