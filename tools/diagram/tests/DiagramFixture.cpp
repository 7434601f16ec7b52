#include "DiagramFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

void DiagramTest::SetUp() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/diagram-XXXXXX";
    folder = mkdtemp(pattern.data());
    for (int state = 1; state <= 4; ++state) {
        QImage bitmap(60, 50, QImage::Format_RGB32);
        bitmap.fill(kStateColours[state - 1]);
        bitmaps[state - 1] = folder + "/state" + std::to_string(state) + ".bmp";
        bitmap.save(QString::fromStdString(bitmaps[state - 1]), "BMP");
    }
    QImage plan(1024, 768, QImage::Format_RGB32);
    plan.fill(kBackgroundColour);
    background = folder + "/plan.bmp";
    plan.save(QString::fromStdString(background), "BMP");
}

void DiagramTest::TearDown() { std::filesystem::remove_all(folder); }

MachineLayoutRecord DiagramTest::Machine(const std::string& number, int x, int y, int w,
                                         int h) const {
    MachineLayoutRecord record;
    record.MachineID = number;
    record.X = x;
    record.Y = y;
    record.Width = w;
    record.Height = h;
    record.Bitmaps = bitmaps;
    return record;
}

std::string DiagramTest::ReadFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
