// The strip chart of the occupancy page: curves drawn step by step into an off-screen picture
// that scrolls 4 pixels to the left at each step; painting only copies the picture.
//
// (1) The picture is made once, at the first curve added, with the window's size of that
//     moment, and every later step draws onto it.
// (2) A step draws a curve's segment only between two values that are neither 0 nor its upper
//     bound; a curve whose bounds are equal draws none and computes no height.
// (3) Every second step of the program, counted over all charts, draws a grid line.
#pragma once

#include <QImage>

#include <memory>
#include <vector>

#include "ui/wnd.h"

class CLineChartItem {
public:
    virtual ~CLineChartItem() = default;
    COLORREF m_colorLine = 0;
    ULONG m_nLower = 0;
    ULONG m_nUpper = 0;
    ULONG m_nPos = 0;
    ULONG m_nOldPos = 0;
};

class CLineChartCtrl : public CWnd {
public:
    static constexpr const char* kWindowClass = "LINE_CHART_CTRL";

    explicit CLineChartCtrl(QWidget* parent = nullptr);
    ~CLineChartCtrl() override;

    // 1 added.
    BOOL AddItem(COLORREF colour, ULONG upper, ULONG lower);
    // The value clamped into the curve's bounds; the previous position, 0 for no such curve.
    ULONG SetPos(int index, ULONG value);
    void SetUpper(int index, ULONG upper);
    void InitCanvas();
    void DrawStep();
    void Advance();
    int GetItemCount() const { return static_cast<int>(items_.size()); }

    // The off-screen picture, null before the first curve.
    const QImage* Picture() const { return picture_.get(); }
    // (3) The program-wide step toggle.
    static bool GridToggle();

private:
    friend class LineChartWidget;
    void OnPaint(QWidget& widget);

    std::vector<std::unique_ptr<CLineChartItem>> items_;
    std::unique_ptr<QImage> picture_;
};
