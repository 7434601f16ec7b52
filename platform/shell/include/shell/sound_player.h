// The desk's voice: numbered wave files played on one channel. A missing file or player is
// silent. Every call goes through one player, which tests replace with a recorder.
#pragma once

#include <memory>

namespace shell {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the wave file of that number; a new sound cuts off the one playing. With `wait`
    // the call returns when the sound has ended (or was cut off).
    virtual void Play(int number, bool wait) = 0;
};

// The player in use: a WavePlayer over the program folder's Sound folder until a test
// installs another.
SoundPlayer& CurrentSoundPlayer();
// Null goes back to the default.
void SetSoundPlayer(std::shared_ptr<SoundPlayer> player);

}  // namespace shell
