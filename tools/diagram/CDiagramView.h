// The one view of the layout map: it shows the off-screen picture the layout draws into and
// passes mouse moves to the frame.
#pragma once

#include <QImage>
#include <QPoint>

#include <functional>

#include "ui/wnd.h"

class CDiagramView : public CWnd {
public:
    CDiagramView();

    QImage& Picture() { return picture_; }
    void PictureChanged();

    // A mouse move in view coordinates; a new size once the picture has been made afresh.
    std::function<void(QPoint)> onMouseMove;
    std::function<void()> onResize;

private:
    friend class DiagramCanvas;
    QImage picture_;
};
