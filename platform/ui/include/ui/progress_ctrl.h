// A progress bar with a range, a position and a step.
#pragma once

#include <QProgressBar>

class CProgressCtrl : public QProgressBar {
public:
    explicit CProgressCtrl(QWidget* parent = nullptr);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper) { setRange(lower, upper); }
    // Each returns the position before.
    int SetPos(int pos);
    int GetPos() const { return value(); }
    int OffsetPos(int delta) { return SetPos(value() + delta); }
    int SetStep(int step);
    int StepIt();

private:
    int step_ = 10;
};
