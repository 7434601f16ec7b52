// A fresh folder under /tmp for one test, removed afterwards, with small file helpers.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base_testing/scratch_folder.h"

class TempFolder {
public:
    const std::filesystem::path& Path() const { return path_; }

    // An executable script; the programs it stands for are the desk's companions.
    std::filesystem::path Script(const std::string& name, const std::string& body) const {
        std::filesystem::path file = path_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Waits (bounded, against a hang) until a file holds the expected number of lines.
    static bool WaitForLines(const std::filesystem::path& file, std::size_t lines) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string text = Read(file);
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    base_testing::ScratchFolder scratch_;
    std::filesystem::path path_{scratch_.Path()};
};
