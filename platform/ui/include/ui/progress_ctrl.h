// A progress bar with a range, a position and a step.
//
// The position is kept here; the bar is redrawn only when the position moves it by a pixel,
// so a transfer stepping it tens of thousands of times does not redraw it each time.
#pragma once

#include <QProgressBar>

class CProgressCtrl : public QProgressBar {
public:
    explicit CProgressCtrl(QWidget* parent = nullptr);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    // Each returns the position before.
    int SetPos(int pos);
    int GetPos() const { return pos_; }
    int OffsetPos(int delta) { return SetPos(pos_ + delta); }
    int SetStep(int step);
    int StepIt();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    long long Pixel(int pos) const;
    void ShowPos(bool always);

    int pos_ = 0;
    int step_ = 10;
};
