#include "ui/progress_ctrl.h"

#include <algorithm>

CProgressCtrl::CProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    setRange(lower, upper);
    pos_ = std::clamp(pos_, minimum(), maximum());
    ShowPos(true);
}

int CProgressCtrl::SetPos(int pos) {
    const int previous = pos_;
    pos_ = std::clamp(pos, minimum(), maximum());
    ShowPos(false);
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = step_;
    step_ = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    // Past the end it starts again from the bottom.
    const int previous = pos_;
    const int next = previous + step_;
    pos_ = next > maximum() ? minimum() + (next - maximum()) : next;
    ShowPos(false);
    return previous;
}

void CProgressCtrl::showEvent(QShowEvent* event) {
    ShowPos(true);
    QProgressBar::showEvent(event);
}

void CProgressCtrl::resizeEvent(QResizeEvent* event) {
    ShowPos(true);
    QProgressBar::resizeEvent(event);
}

long long CProgressCtrl::Pixel(int pos) const {
    const long long span = static_cast<long long>(maximum()) - minimum();
    if (span <= 0) return 0;
    return (static_cast<long long>(pos) - minimum()) * width() / span;
}

void CProgressCtrl::ShowPos(bool always) {
    if (pos_ == value()) return;
    // Hidden, the bar waits for its show; shown, it moves when a pixel of it would change, and
    // always at either end.
    if (!always && (!isVisible() ||
                    (Pixel(pos_) == Pixel(value()) && pos_ != minimum() && pos_ != maximum()))) {
        return;
    }
    setValue(pos_);
}
