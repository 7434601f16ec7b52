// A player for tests: keeps the numbers asked for, in order, and plays nothing.
#pragma once

#include <mutex>
#include <vector>

#include "shell/sound_player.h"

namespace shell {

class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Played {
        int number;
        bool wait;
        bool operator==(const Played&) const = default;
    };

    void Play(int number, bool wait) override;
    std::vector<Played> Sounds() const;
    std::vector<int> Numbers() const;

private:
    mutable std::mutex mutex_;
    std::vector<Played> played_;
};

}  // namespace shell
