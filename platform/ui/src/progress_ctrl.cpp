#include "ui/progress_ctrl.h"

#include <algorithm>

CProgressCtrl::CProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

int CProgressCtrl::SetPos(int pos) {
    const int previous = value();
    setValue(std::clamp(pos, minimum(), maximum()));
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = step_;
    step_ = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    // Past the end it starts again from the bottom.
    const int previous = value();
    const int next = previous + step_;
    setValue(next > maximum() ? minimum() + (next - maximum()) : next);
    return previous;
}
