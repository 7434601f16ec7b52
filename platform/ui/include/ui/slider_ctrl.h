// A slider (trackbar) whose moves by the operator reach its owner as WM_HSCROLL or WM_VSCROLL.
//
// (1) Each change the operator makes (keys, clicks, dragging) sends the owner's window
//     WM_HSCROLL (WM_VSCROLL for TBS_VERT) with the code in the low word of wParam, the
//     position in the high word and the slider as lParam, once the position has changed; a drag
//     ends with TB_ENDTRACK. SetPos and SetRange by the program send nothing.
#pragma once

#include <QSlider>

#include "ui/win_types.h"

inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_TOP = 6;
inline constexpr UINT TB_BOTTOM = 7;
inline constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public QSlider {
public:
    explicit CSliderCtrl(QWidget* parent = nullptr, DWORD style = TBS_HORZ | TBS_AUTOTICKS);

    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void GetRange(int& minimum, int& maximum) const;
    void SetRangeMin(int minimum, BOOL redraw = FALSE);
    void SetRangeMax(int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const { return minimum(); }
    int GetRangeMax() const { return maximum(); }
    // Clamped to the range.
    void SetPos(int position);
    int GetPos() const { return value(); }
    void SetTicFreq(int frequency);
    // The previous sizes.
    int SetLineSize(int size);
    int SetPageSize(int size);

private:
    void Notify(UINT code);

    bool byProgram_ = false;
    UINT pendingCode_ = TB_THUMBPOSITION;
};
