// The voice of the desks: amounts announced with the numbered wave files of the Sound folder,
// and single prompts. The announcement runs on a thread of its own that touches no program data.
#pragma once

#include <cstdint>
#include <vector>

// The numbers of the voice files that announce an amount of hundredths of a yuan, in order;
// none for 0.
std::vector<int> SpeakAmountFiles(std::int32_t cents);
// Plays them one after another; the body of the announcement thread.
std::uint32_t SpeakAmount(std::int32_t cents);
// Starts the announcement on a thread of its own and returns at once.
void StartSpeakAmount(std::int32_t cents);

// Sound/<n>.wav of the program folder; a missing file plays nothing.
void PlaySoundFile(int number);
void PlaySoundFileAsync(int number);
