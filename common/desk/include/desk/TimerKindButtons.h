// The timer frame of the account openings and the timer change: "按时间", "按预付款", "不启用"
// and, at the server's desk, "包时段"; the minutes with their spin, enabled only while "按时间"
// is chosen.
#pragma once

#include <cstdint>

#include "ui/win_types.h"

class CDialog;
class CSpinButtonCtrl;
class QButtonGroup;
class QGroupBox;

enum TimerKindId : UINT {
    IDC_TIMER_BY_TIME = 1001,
    IDC_TIMER_BY_PAYMENT = 1003,
    IDC_TIMER_NONE = 1004,
    IDC_TIMER_MINUTES = 1068,
    IDC_TIMER_SPIN = 1069,
    IDC_TIMER_FIXED = 1285,
};

class TimerKindButtons {
public:
    enum class Package { Shown, None };
    // Builds the frame "定时" in the dialog; the package radio's command stays the dialog's.
    explicit TimerKindButtons(CDialog& dialog, Package package = Package::Shown,
                              const char* minutesLabel = "定时时间(分钟)：");

    QGroupBox* Frame() const { return frame_; }
    CSpinButtonCtrl* Spin() const { return spin_; }
    // A default timer kind: 1 by time, 2 by prepayment, 3 and 4 none; any other checks nothing.
    void Select(std::int16_t kind);
    // 1 or 2 as checked, else 3.
    std::int16_t Checked() const;
    void EnableMinutes(bool enable);

private:
    CDialog& dialog_;
    QGroupBox* frame_;
    QButtonGroup* group_;
    CSpinButtonCtrl* spin_;
};
