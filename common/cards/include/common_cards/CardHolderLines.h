// What the one-card openings show of the card holder, one text a line.
#pragma once

#include <string>
#include <vector>

#include "common_cards/GCardHolderRecord.h"

namespace cards {

// "卡编号： %s", "卡类型： %s".
std::vector<std::string> HolderCardLines(const GCardHolderRecord& card);
// The opening date and the issuing cafe's code and name.
std::vector<std::string> HolderPubLines(const GCardHolderRecord& card);
// An empty line, then the holder's name to sex.
std::vector<std::string> HolderPersonLines(const GCardHolderRecord& card);
// For a pupil's card (type 3) an empty line and the guardian's lines; none otherwise.
std::vector<std::string> HolderGuardianLines(const GCardHolderRecord& card);

}  // namespace cards
