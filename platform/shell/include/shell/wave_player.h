// Plays "<folder>/<n>.wav" through a command-line player: the one given, else the program
// NESTIVA_SOUND_PLAYER names, else the first of aplay, paplay and pw-play found on PATH.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <sys/types.h>

#include "shell/sound_player.h"

namespace shell {

class WavePlayer : public SoundPlayer {
public:
    explicit WavePlayer(std::string soundFolder, std::string player = {});
    ~WavePlayer() override;

    void Play(int number, bool wait) override;

private:
    // Shared with the threads that collect finished sounds, which may outlive the player.
    struct Channel {
        std::mutex mutex;
        pid_t playing = 0;  // 0 when quiet
        void Ended(pid_t child);
    };
    std::string Player() const;

    std::string folder_;
    std::string player_;
    std::shared_ptr<Channel> channel_;
};

}  // namespace shell
