#include "shell/recording_sound_player.h"

namespace shell {

void RecordingSoundPlayer::Play(int number, bool wait) {
    std::lock_guard lock(mutex_);
    played_.push_back({number, wait});
}

std::vector<RecordingSoundPlayer::Played> RecordingSoundPlayer::Sounds() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<int> RecordingSoundPlayer::Numbers() const {
    std::lock_guard lock(mutex_);
    std::vector<int> numbers;
    for (const Played& played : played_) {
        numbers.push_back(played.number);
    }
    return numbers;
}

}  // namespace shell
