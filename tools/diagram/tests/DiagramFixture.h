// A program folder of the layout map's own for each test, with state bitmaps of known colours,
// and a surface that records what the layout draws and writes to the panes.
#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "CMachineLayout.h"
#include "MachineLayoutRecord.h"
#include "base_testing/scratch_folder.h"
#include "ui_testing/ui_test.h"

class RecordingSurface : public LayoutSurface {
public:
    explicit RecordingSurface(int width = 400, int height = 300)
        : picture(width, height, QImage::Format_RGB32) {
        picture.fill(Qt::black);
    }
    QImage& Picture() override { return picture; }
    void PictureChanged() override { ++changes; }
    void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }

    QImage picture;
    int changes = 0;
    std::map<int, std::string> panes;
};

class DiagramTest : public ui_testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder's Diagram.cfg and Clients.dat.
    std::string Cfg() const { return folder + "/Diagram.cfg"; }
    std::string Clients() const { return folder + "/Clients.dat"; }
    // A machine at (x, y), w × h, with the folder's four state bitmaps.
    MachineLayoutRecord Machine(const std::string& number, int x, int y, int w = 40,
                                int h = 30) const;
    std::string ReadFile(const std::string& path) const;

    std::unique_ptr<base_testing::ScratchFolder> scratch;
    std::string folder;
    StateBitmapPaths bitmaps;  // states 1 to 4 in kStateColours
    std::string background;    // 1,024 × 768 in kBackgroundColour
};

inline const std::array<QColor, 4> kStateColours = {QColor(200, 0, 0), QColor(0, 160, 0),
                                                    QColor(0, 0, 200), QColor(200, 200, 0)};
inline const QColor kBackgroundColour(90, 90, 90);
