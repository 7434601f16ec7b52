#include "ui/status_bar.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "ui/frame_wnd.h"
#include "ui/qt_text.h"

namespace ui {

class StatusPane : public QFrame {
public:
    explicit StatusPane(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override {
        const int height = fontMetrics().height() + 4;
        if (width_ > 0) return {width_, height};
        return {WidthFor(text_, !icon_.isNull()), height};
    }

    // The frame, the margins of the text (2), the icon and its gap (20), the text.
    int WidthFor(const QString& text, bool withIcon) const {
        return 2 * frameWidth() + 4 + (withIcon ? 20 : 0) + fontMetrics().horizontalAdvance(text);
    }

    bool TextFits() const {
        if (style_ & SBPS_DISABLED) return true;
        return contentsRect().width() + 2 * frameWidth() >= WidthFor(text_, !icon_.isNull());
    }

    void SetStyle(UINT style) {
        style_ = style;
        setFrameStyle(style & SBPS_NOBORDERS
                          ? QFrame::NoFrame
                          : QFrame::Panel |
                                (style & SBPS_POPOUT ? QFrame::Raised : QFrame::Sunken));
        update();
    }

    void SetWidth(int width) {
        width_ = width;
        if (width > 0) setMinimumWidth(width);
        updateGeometry();
    }

    UINT id_ = 0;
    UINT style_ = SBPS_NORMAL;
    int width_ = 0;
    QString text_;
    QString tip_;
    QIcon icon_;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        QRect area = contentsRect().adjusted(2, 0, -2, 0);
        if (!icon_.isNull()) {
            icon_.paint(&painter, QRect(area.left(), area.center().y() - 8, 16, 16));
            area.setLeft(area.left() + 20);
        }
        if (style_ & SBPS_DISABLED) return;  // a disabled pane shows no text
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text_);
    }
};

}  // namespace ui

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

BOOL CStatusBar::SetIndicators(const std::vector<UINT>& ids) {
    for (ui::StatusPane* pane : panes_) {
        removeWidget(pane);
        delete pane;
    }
    panes_.clear();
    for (UINT id : ids) {
        auto* pane = new ui::StatusPane(this);
        pane->id_ = id;
        panes_.push_back(pane);
        // The first pane takes the room that is left, as the desk's status bars do.
        addPermanentWidget(pane, panes_.size() == 1 ? 1 : 0);
    }
    if (!panes_.empty()) SetPaneStyle(0, SBPS_NOBORDERS | SBPS_STRETCH);
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? panes_[index]->id_ : 0;
}

int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes_[i]->id_ == id) return i;
    }
    return -1;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    ui::StatusPane* pane = panes_[index];
    pane->id_ = id;
    SetPaneStyle(index, style);
    pane->SetWidth(width);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    if (index < 0 || index >= GetCount()) return;
    id = panes_[index]->id_;
    style = panes_[index]->style_;
    width = panes_[index]->width_;
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < GetCount() ? panes_[index]->style_ : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    ui::StatusPane* pane = panes_[index];
    if (pane->style_ == style) return;  // updates at idle set the same style again and again
    const bool stretchChanged = ((pane->style_ ^ style) & SBPS_STRETCH) != 0;
    pane->SetStyle(style);
    if (stretchChanged) {
        removeWidget(pane);
        insertPermanentWidget(index, pane, style & SBPS_STRETCH ? 1 : 0);
        pane->show();
    }
}

BOOL CStatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return FALSE;
    const QString newText = ui::ToQString(text);
    if (panes_[index]->text_ == newText) return TRUE;
    panes_[index]->text_ = newText;
    panes_[index]->updateGeometry();
    panes_[index]->repaint();  // shown at once, not at the next idle
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? ui::ToUtf8(panes_[index]->text_) : std::string();
}

void CStatusBar::SetPaneIcon(int index, const QIcon& icon) {
    if (index < 0 || index >= GetCount()) return;
    // Set again at every idle: a repaint of the same icon would make the loop busy again.
    if (panes_[index]->icon_.cacheKey() == icon.cacheKey()) return;
    panes_[index]->icon_ = icon;
    panes_[index]->updateGeometry();
    panes_[index]->update();
}

void CStatusBar::SetPaneTip(int index, const std::string& tip) {
    if (index < 0 || index >= GetCount()) return;
    panes_[index]->tip_ = ui::ToQString(tip);
}

std::string CStatusBar::GetPaneTip(int index) const {
    return index >= 0 && index < GetCount() ? ui::ToUtf8(panes_[index]->tip_) : std::string();
}

QRect CStatusBar::GetItemRect(int index) const {
    return index >= 0 && index < GetCount() ? panes_[index]->geometry() : QRect();
}

int CStatusBar::PaneWidthFor(const std::string& text, bool withIcon) const {
    // Every pane shares the bar's font and frame; a bar without panes measures with a new one.
    ui::StatusPane probe(nullptr);
    probe.setFont(font());
    return probe.WidthFor(ui::ToQString(text), withIcon);
}

bool CStatusBar::PaneTextFits(int index) const {
    return index < 0 || index >= GetCount() || panes_[index]->TextFits();
}

int CStatusBar::PaneAt(const QPoint& position) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes_[i]->geometry().contains(position)) return i;
    }
    return -1;
}

void CStatusBar::mousePressEvent(QMouseEvent* event) {
    pressedPane_ = event->button() == Qt::LeftButton ? PaneAt(event->position().toPoint()) : -1;
    event->accept();
}

void CStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    const int pane = PaneAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pane >= 0 && pane == pressedPane_) OnPaneClick(pane);
    pressedPane_ = -1;
    event->accept();
}

void CStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    OnSize();
}

void CStatusBar::OnSize() {}

void CStatusBar::OnPaneClick(int) {}

namespace {

class PaneCmdUI : public CCmdUI {
public:
    explicit PaneCmdUI(CStatusBar* bar) : bar_(bar) {}
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        const UINT style = bar_->GetPaneStyle(static_cast<int>(m_nIndex));
        bar_->SetPaneStyle(static_cast<int>(m_nIndex),
                           on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
    }
    void SetText(const std::string& text) override {
        bar_->SetPaneText(static_cast<int>(m_nIndex), text);
    }

private:
    CStatusBar* bar_;
};

}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    PaneCmdUI state(this);
    UpdatePanes(target, state);
}

void CStatusBar::UpdatePanes(CFrameWnd* target, CCmdUI& state) {
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = GetItemID(i);
        state.m_bEnableChanged = FALSE;
        // A pane that no handler updates keeps its state.
        if (state.m_nID != 0) target->OnCmdMsg(state.m_nID, &state);
    }
}
