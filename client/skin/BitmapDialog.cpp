#include "skin/BitmapDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

class CBitmapDialog::PaintFilter : public QObject {
public:
    explicit PaintFilter(CBitmapDialog& dialog) : dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_.Dialog() && event->type() == QEvent::Paint) {
            QPainter painter(dialog_.Dialog());
            dialog_.EraseBackground(painter);
        }
        return false;  // the dialog still paints what it paints itself
    }

private:
    CBitmapDialog& dialog_;
};

CBitmapDialog::CBitmapDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), filter_(std::make_unique<PaintFilter>(*this)) {
    Dialog()->installEventFilter(filter_.get());
}

CBitmapDialog::~CBitmapDialog() {
    if (Dialog()) Dialog()->removeEventFilter(filter_.get());
}

BOOL CBitmapDialog::SetBackground(UINT bitmapId, int mode) {
    mode_ = mode;
    const bool loaded = background_.LoadResource(bitmapId);
    ApplyControlColours();
    Dialog()->update();
    return loaded ? TRUE : FALSE;
}

BOOL CBitmapDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyControlColours();
    return TRUE;
}

bool CBitmapDialog::EraseBackground(QPainter& painter) {
    if (!background_.IsLoaded()) return false;  // the default erase has been done
    const QRect area = Dialog()->rect();
    const int width = background_.Width(), height = background_.Height();
    switch (mode_) {
        case kStretch:
            background_.StretchDraw(painter, 0, 0, area.width(), area.height());
            break;
        case kCentre:
            background_.Draw(painter, (area.width() - width) / 2, (area.height() - height) / 2);
            break;
        default:
            // Row after row from the top-left corner; the last ones are clipped.
            for (int y = 0; y < area.height(); y += height)
                for (int x = 0; x < area.width(); x += width) background_.Draw(painter, x, y);
            break;
    }
    return true;
}

void CBitmapDialog::ApplyControlColours() {
    static const char* const kOwnFill = "nestivaOwnFill";  // the control's fill before
    const bool picture = background_.IsLoaded();
    for (QWidget* child : Dialog()->findChildren<QWidget*>()) {
        if (qobject_cast<QSlider*>(child)) continue;  // trackbars keep their own background
        const bool transparentKind = qobject_cast<QLabel*>(child) ||
                                     qobject_cast<QCheckBox*>(child) ||
                                     qobject_cast<QRadioButton*>(child);
        if (!transparentKind) continue;
        if (picture) {
            if (!child->property(kOwnFill).isValid())
                child->setProperty(kOwnFill, child->autoFillBackground());
            child->setAutoFillBackground(false);
        } else if (child->property(kOwnFill).isValid()) {
            child->setAutoFillBackground(child->property(kOwnFill).toBool());
        }
        child->setAttribute(Qt::WA_NoSystemBackground, picture);
    }
}
