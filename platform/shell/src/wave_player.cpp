#include "shell/wave_player.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <signal.h>

#include "shell/spawn.h"

namespace shell {

WavePlayer::WavePlayer(std::string soundFolder, std::string player)
    : folder_(std::move(soundFolder)),
      player_(std::move(player)),
      channel_(std::make_shared<Channel>()) {}

WavePlayer::~WavePlayer() {
    std::lock_guard lock(channel_->mutex);
    if (channel_->playing > 0) {
        kill(channel_->playing, SIGTERM);
    }
}

std::string WavePlayer::Player() const {
    if (!player_.empty()) {
        return player_;
    }
    const char* configured = std::getenv("NESTIVA_SOUND_PLAYER");
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    for (const char* candidate : {"aplay", "paplay", "pw-play"}) {
        std::string found = FindOnPath(candidate);
        if (!found.empty()) {
            return found;
        }
    }
    return {};
}

void WavePlayer::Play(int number, bool wait) {
    std::filesystem::path file = std::filesystem::path(folder_) / (std::to_string(number) + ".wav");
    std::error_code error;
    std::string player = Player();
    if (!std::filesystem::is_regular_file(file, error) || player.empty()) {
        return;
    }
    pid_t child = 0;
    {
        std::lock_guard lock(channel_->mutex);
        // One channel: the sound playing is cut off by the next.
        if (channel_->playing > 0) {
            kill(channel_->playing, SIGTERM);
        }
        child = Spawn(player, {file.string()});
        if (child < 0) {
            return;
        }
        channel_->playing = child;
    }
    std::shared_ptr<Channel> channel = channel_;
    if (!wait) {
        ReapWhenDone(child, [channel, child] { channel->Ended(child); });
        return;
    }
    AwaitExit(child);
    channel->Ended(child);
    Collect(child);
}

void WavePlayer::Channel::Ended(pid_t child) {
    std::lock_guard lock(mutex);
    if (playing == child) {
        playing = 0;
    }
}

}  // namespace shell
