/*
 * Puts a Qt widget in front of an off-screen picture: painting copies the exposed part of that
 * picture, and a resize replaces it with a blank one before onResize lets the owner draw again.
 */
#include "CDiagramView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

class DiagramCanvas : public QWidget {
public:
    explicit DiagramCanvas(CDiagramView& view) : view_(view) {
        setMouseTracking(true);
        // Qt skips erasing the background, since paintEvent copies picture pixels over the exposed
        // area.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), view_.picture_, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override {
        // At least 1 by 1, because a zero-sized QImage is null and cannot be painted on.
        QImage picture(event->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture.fill(Qt::white);
        view_.picture_ = picture;
        if (view_.onResize) view_.onResize();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (view_.onMouseMove) view_.onMouseMove(event->position().toPoint());
    }

private:
    CDiagramView& view_;
};

CDiagramView::CDiagramView() : CWnd(nullptr) {
    ReplaceWidget(new DiagramCanvas(*this));
    picture_ = QImage(QSize(1, 1), QImage::Format_RGB32);
    picture_.fill(Qt::white);
}

void CDiagramView::PictureChanged() {
    if (Widget() != nullptr) Widget()->update();
}
