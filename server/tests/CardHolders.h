// A card holder as the card programs' tests use it, and the member types of a settings file.
#pragma once

#include <string>
#include <vector>

#include "SettingsRecords.h"
#include "clock/clock.h"
#include "common_cards/GCardHolderRecord.h"
#include "profile/private_profile.h"

// Valid for a month from now unless told otherwise.
inline GCardHolderRecord Holder(const std::string& number, std::uint8_t type,
                                DATE validUntil = timekeeping::NowDate() + 30) {
    GCardHolderRecord card;
    card.CardNumber = number;
    card.CardType = type;
    card.ValidUntil = validUntil;
    card.Name = "王小二";
    card.CertificateType = "11";
    card.CertificateID = "110101199001011234";
    card.Company = "星河公司";
    card.Country = "中国";
    card.Detail = "常客";
    card.Password = "card88";
    return card;
}

// [UserType] of corvala.cfg with these names, in order; an empty name stands for an item that
// cannot be read.
inline void WriteUserTypes(const std::string& cfg, const std::vector<std::string>& names) {
    WritePrivateProfileString("UserType", "Count", std::to_string(names.size()).c_str(),
                              cfg.c_str());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string key = "UserType" + std::to_string(i);
        if (names[i].empty()) {
            WritePrivateProfileString("UserType", key.c_str(), "00FF", cfg.c_str());
            continue;
        }
        const auto item = UserTypeItem{names[i]}.Encode();
        WritePrivateProfileStruct("UserType", key.c_str(), item.data(), item.size(), cfg.c_str());
    }
}
