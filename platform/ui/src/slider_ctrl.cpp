#include "ui/slider_ctrl.h"

#include <algorithm>

#include "ui/wnd.h"

CSliderCtrl::CSliderCtrl(QWidget* parent, DWORD style)
    : QSlider(style & TBS_VERT ? Qt::Vertical : Qt::Horizontal, parent) {
    if (style & TBS_AUTOTICKS) setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    // The action comes before the new position; the message goes once it is there (1).
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
            case SliderSingleStepAdd:
                pendingCode_ = TB_LINEDOWN;
                break;
            case SliderSingleStepSub:
                pendingCode_ = TB_LINEUP;
                break;
            case SliderPageStepAdd:
                pendingCode_ = TB_PAGEDOWN;
                break;
            case SliderPageStepSub:
                pendingCode_ = TB_PAGEUP;
                break;
            case SliderToMinimum:
                pendingCode_ = TB_TOP;
                break;
            case SliderToMaximum:
                pendingCode_ = TB_BOTTOM;
                break;
            default:
                pendingCode_ = TB_THUMBTRACK;
                break;
        }
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (byProgram_) return;
        Notify(isSliderDown() ? TB_THUMBTRACK : pendingCode_);
        pendingCode_ = TB_THUMBPOSITION;
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Notify(TB_ENDTRACK); });
}

void CSliderCtrl::Notify(UINT code) {
    CWnd* owner = CWnd::FromWidget(parentWidget());
    if (owner == nullptr) return;
    const UINT message = orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    owner->SendMessage(message,
                       MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(value() & 0xFFFF)),
                       reinterpret_cast<LPARAM>(this));
}

void CSliderCtrl::SetRange(int minimumValue, int maximumValue, BOOL) {
    byProgram_ = true;
    setRange(minimumValue, maximumValue);
    byProgram_ = false;
}

void CSliderCtrl::GetRange(int& minimumValue, int& maximumValue) const {
    minimumValue = minimum();
    maximumValue = maximum();
}

void CSliderCtrl::SetRangeMin(int minimumValue, BOOL redraw) {
    SetRange(minimumValue, std::max(minimumValue, maximum()), redraw);
}

void CSliderCtrl::SetRangeMax(int maximumValue, BOOL redraw) {
    SetRange(std::min(minimum(), maximumValue), maximumValue, redraw);
}

void CSliderCtrl::SetPos(int position) {
    byProgram_ = true;
    setValue(position);
    byProgram_ = false;
}

void CSliderCtrl::SetTicFreq(int frequency) { setTickInterval(frequency); }

int CSliderCtrl::SetLineSize(int size) {
    const int previous = singleStep();
    setSingleStep(size);
    return previous;
}

int CSliderCtrl::SetPageSize(int size) {
    const int previous = pageStep();
    setPageStep(size);
    return previous;
}
