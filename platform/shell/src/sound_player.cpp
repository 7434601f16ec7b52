#include "shell/sound_player.h"

#include <filesystem>

#include "replaceable.h"
#include "shell/program_folder.h"
#include "shell/wave_player.h"

namespace shell {
namespace {

Replaceable<SoundPlayer>& Players() {
    static Replaceable<SoundPlayer> players;
    return players;
}

}  // namespace

SoundPlayer& CurrentSoundPlayer() {
    static WavePlayer standard((std::filesystem::path(ProgramFolder()) / "Sound").string());
    return Players().Current(standard);
}

void SetSoundPlayer(std::shared_ptr<SoundPlayer> player) { Players().Install(std::move(player)); }

}  // namespace shell
