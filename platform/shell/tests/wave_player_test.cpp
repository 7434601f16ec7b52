#include "shell/wave_player.h"

#include <memory>

#include <gtest/gtest.h>

#include "shell/recording_sound_player.h"
#include "temp_folder.h"

namespace {

class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "Sound");
        for (const char* name : {"800.wav", "801.wav", "5.wav"}) {
            std::ofstream(folder.Path() / "Sound" / name) << "RIFF";
        }
        // A player that notes the start and the end of each sound; 800 is a long one.
        player = folder.Script("player",
                               "log=\"$(dirname \"$0\")/played\"\n"
                               "echo \"start $(basename \"$1\")\" >> \"$log\"\n"
                               "trap 'kill $pid; exit' TERM\n"
                               "case \"$1\" in *800.wav) sleep 5 & pid=$!; wait;; esac\n"
                               "echo \"end $(basename \"$1\")\" >> \"$log\"");
    }

    std::string Played() const { return TempFolder::Read(folder.Path() / "played"); }

    TempFolder folder;
    std::filesystem::path player;
};

TEST_F(WavePlayerTest, PlayingAndWaitingEndsWithTheSound) {
    shell::WavePlayer wave((folder.Path() / "Sound").string(), player.string());
    wave.Play(5, true);
    EXPECT_EQ(Played(), "start 5.wav\nend 5.wav\n");
}

TEST_F(WavePlayerTest, MissingFileOrPlayerIsSilent) {
    shell::WavePlayer wave((folder.Path() / "Sound").string(), player.string());
    wave.Play(999, true);
    wave.Play(-1, false);
    shell::WavePlayer noPlayer((folder.Path() / "Sound").string(), "/nonexistent/aplay");
    noPlayer.Play(5, true);
    EXPECT_EQ(Played(), "");
}

TEST_F(WavePlayerTest, NextSoundCutsOffTheOnePlaying) {
    shell::WavePlayer wave((folder.Path() / "Sound").string(), player.string());
    wave.Play(800, false);
    ASSERT_TRUE(TempFolder::WaitForLines(folder.Path() / "played", 1));
    wave.Play(801, true);
    EXPECT_EQ(Played(), "start 800.wav\nstart 801.wav\nend 801.wav\n");
}

TEST(RecordingSoundPlayerTest, InstalledRecorderKeepsTheNumbersInOrder) {
    auto recorder = std::make_shared<shell::RecordingSoundPlayer>();
    shell::SetSoundPlayer(recorder);
    shell::CurrentSoundPlayer().Play(802, false);
    shell::CurrentSoundPlayer().Play(3, true);
    shell::SetSoundPlayer(nullptr);
    using Played = shell::RecordingSoundPlayer::Played;
    EXPECT_EQ(recorder->Sounds(), (std::vector<Played>{{802, false}, {3, true}}));
}

}  // namespace
