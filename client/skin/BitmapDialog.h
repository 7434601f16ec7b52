// A dialog drawn as a picture: its background is a bitmap resource, tiled, stretched or
// centred, and its labels and check boxes are transparent over it.
//
// Without a loaded bitmap the dialog and its controls keep their default look. Sliders
// (trackbars) always keep theirs.
#pragma once

#include <memory>

#include "skin/Dib.h"
#include "ui/dialog.h"

class QObject;
class QEvent;

class CBitmapDialog : public CDialog {
public:
    enum Mode { kTile = 0, kStretch = 1, kCentre = 2 };

    CBitmapDialog(UINT templateId, CWnd* parent = nullptr);
    ~CBitmapDialog() override;

    // Sets the mode and loads the bitmap resource; false when it could not be loaded.
    BOOL SetBackground(UINT bitmapId, int mode);

    const CDib& Background() const { return background_; }
    int DrawingMode() const { return mode_; }

protected:
    BOOL OnInitDialog() override;
    // Paints the background as the mode says; true when a bitmap was drawn.
    bool EraseBackground(QPainter& painter);
    // Makes the statics and buttons show the picture (or restores them without one).
    void ApplyControlColours();

private:
    class PaintFilter;

    CDib background_;
    int mode_ = kTile;
    std::unique_ptr<PaintFilter> filter_;
};
