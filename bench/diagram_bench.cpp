// The layout map's drawing: a full Draw of 200 machines over a 1,024 × 768 background, beside
// the same picture's background copy alone in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>

#include "CMachineLayout.h"

namespace {

class BenchSurface : public LayoutSurface {
public:
    BenchSurface() : picture(1280, 1024, QImage::Format_RGB32) {}
    QImage& Picture() override { return picture; }
    void PictureChanged() override {}
    void SetPaneText(int, const std::string&) override {}
    QImage picture;
};

struct Plan {
    Plan() {
        folder = std::filesystem::temp_directory_path() / "diagram-bench";
        std::filesystem::create_directories(folder);
        QImage background(1024, 768, QImage::Format_RGB32);
        background.fill(QColor(220, 220, 220));
        backgroundPath = (folder / "plan.bmp").string();
        background.save(QString::fromStdString(backgroundPath), "BMP");
        for (int state = 1; state <= 4; ++state) {
            QImage bitmap(48, 36, QImage::Format_RGB32);
            bitmap.fill(QColor(60 * state, 40, 200 - 40 * state));
            bitmaps[state - 1] = (folder / ("s" + std::to_string(state) + ".bmp")).string();
            bitmap.save(QString::fromStdString(bitmaps[state - 1]), "BMP");
        }
    }
    ~Plan() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string backgroundPath;
    StateBitmapPaths bitmaps;
};

void BM_DrawOf200Machines(benchmark::State& state) {
    Plan plan;
    BenchSurface surface;
    CMachineLayout layout(&surface);
    layout.SetBackground(1024, 768, plan.backgroundPath);
    for (int i = 0; i < 200; ++i) {
        MachineLayoutRecord record;
        record.MachineID = std::to_string(1000 + i);
        record.X = (i % 20) * 50;
        record.Y = (i / 20) * 75;
        record.Width = 48;
        record.Height = 36;
        record.Bitmaps = plan.bitmaps;
        layout.AddMachine(record);
    }
    layout.EnterUseMode();
    for (auto _ : state) layout.Draw();
}
BENCHMARK(BM_DrawOf200Machines)->Unit(benchmark::kMillisecond);

void BM_BackgroundCopyAlone(benchmark::State& state) {
    Plan plan;
    QImage background(QString::fromStdString(plan.backgroundPath));
    QImage picture(1280, 1024, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), Qt::white);
        painter.drawImage(QPoint(0, 0), background, QRect(0, 0, 1024, 768));
    }
}
BENCHMARK(BM_BackgroundCopyAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
