#include "desk/DeskVoice.h"

#include <thread>

#include "shell/sound_player.h"

std::vector<int> SpeakAmountFiles(std::int32_t cents) {
    std::vector<int> files;
    if (cents == 0) return files;
    std::int64_t a = cents;
    if (a > 0) {
        files.push_back(100);
    } else {
        files.push_back(101);
        a = -a;
    }
    std::vector<int> digits;  // place 0 = fen
    for (; a > 0; a /= 10) digits.push_back(static_cast<int>(a % 10));
    const int top = static_cast<int>(digits.size()) - 1;

    // The one place at which "zero" is spoken, if any.
    int zero = -1;
    if (top >= 2) {
        int k = 2;
        while (k <= top && digits[k] == 0) ++k;
        for (int i = k; i <= top; ++i) {
            if (digits[i] == 0) {
                zero = i;
                break;
            }
        }
    }
    if (zero < 0 && top >= 1 && digits[1] == 0 && digits[0] != 0) zero = 1;

    for (int i = top; i >= 0; --i) {
        if (digits[i] != 0) {
            if (!(i == 3 && digits[i] == 1)) files.push_back(digits[i]);
            files.push_back(11 + i);
        } else {
            if (i == zero && i != 0) files.push_back(0);
            if (i == 2) files.push_back(13);
        }
    }
    return files;
}

std::uint32_t SpeakAmount(std::int32_t cents) {
    for (int file : SpeakAmountFiles(cents)) PlaySoundFile(file);
    return 0;
}

void StartSpeakAmount(std::int32_t cents) { std::thread(SpeakAmount, cents).detach(); }

void PlaySoundFile(int number) { shell::CurrentSoundPlayer().Play(number, true); }
void PlaySoundFileAsync(int number) { shell::CurrentSoundPlayer().Play(number, false); }
