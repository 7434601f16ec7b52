// The card map of ProxIDMap.dat: card number to user number. The file is a 20-byte header whose
// signed 32-bit count is at byte 8, then that many 22-byte records, card number char[11] at 0
// and user number char[11] at 11. When a card occurs twice the first record counts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

class CardMap {
public:
    // Loads the file's bytes. A missing file, a header cut short, a negative count or a count of
    // records the file does not hold leaves the map empty and unusable.
    bool Load(const std::string& path);
    bool LoadBytes(std::string_view bytes);
    void Clear();

    bool Usable() const { return usable_; }
    std::size_t Size() const { return cards_.size(); }
    // The user number of a card; none when the map is unusable or has no such card.
    std::optional<std::string> UserOf(const std::string& cardNumber) const;

private:
    std::map<std::string, std::string> cards_;
    bool usable_ = false;
};
