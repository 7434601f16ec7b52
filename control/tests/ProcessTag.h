// A number for the accounts of one test process. The payment journal beside the test programs
// outlives a run and process numbers come round again, so the tag is drawn at random, not taken
// from the process number: an account of an earlier run never shares a test's number.
#pragma once

#include <random>
#include <string>

inline const std::string& ProcessTag() {
    static const std::string tag = [] {
        std::random_device random;
        return std::to_string(1000000 + random() % 9000000);  // seven digits
    }();
    return tag;
}
