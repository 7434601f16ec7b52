/*
 * Builds and removes the folder a test works in. The state bitmaps and the plan are each one flat
 * colour, so a single pixel tells which picture was drawn. SetUp has to run before Machine, which
 * copies the bitmap paths that SetUp fills in.
 */
#include "DiagramFixture.h"

#include <fstream>
#include <iterator>

void DiagramTest::SetUp() {
    scratch = std::make_unique<base_testing::ScratchFolder>("diagram");
    folder = scratch->Path();
    for (int state = 1; state <= 4; ++state) {
        QImage bitmap(60, 50, QImage::Format_RGB32);
        bitmap.fill(kStateColours[state - 1]);
        // Slots count from 0 and states from 1: state 3 is state3.bmp in slot 2.
        bitmaps[state - 1] = folder + "/state" + std::to_string(state) + ".bmp";
        bitmap.save(QString::fromStdString(bitmaps[state - 1]), "BMP");
    }
    QImage plan(1024, 768, QImage::Format_RGB32);
    plan.fill(kBackgroundColour);
    background = folder + "/plan.bmp";
    plan.save(QString::fromStdString(background), "BMP");
}

void DiagramTest::TearDown() { scratch.reset(); }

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
