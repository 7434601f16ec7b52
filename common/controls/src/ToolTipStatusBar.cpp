/*
 * Gives the panes of a status bar tooltips, clicks and command-driven states. OnUpdateCmdUI hands
 * UpdatePanes an adapter whose calls change pane style, text, width, icon and tip through the bar.
 * Tips live in tools_, records of id, rectangle and text that OnSize creates and event searches.
 * Until OnSize has run with panes present, setting a tip text has no effect.
 */
#include "common_controls/ToolTipStatusBar.h"

#include <QHelpEvent>
#include <QToolTip>

#include "ui/frame_wnd.h"
#include "ui/qt_text.h"
#include "ui/wnd.h"

namespace {

// Panes past these take no clicks.
constexpr int kClickablePanes = 6;

// A tag to be compared, not an address to read through.
void* MarkerValue() { return reinterpret_cast<void*>(kStatusPaneMarker); }

}  // namespace

CStatusPaneCmdUI::CStatusPaneCmdUI(CToolTipStatusBar* bar) : bar_(bar) { m_pMenu = MarkerValue(); }

bool CStatusPaneCmdUI::IsStatusPane(const CCmdUI* cmdUI) {
    return cmdUI != nullptr && cmdUI->m_pMenu == MarkerValue();
}

void CStatusPaneCmdUI::Enable(BOOL on) {
    CCmdUI::Enable(on);
    const int index = static_cast<int>(m_nIndex);
    const UINT style = bar_->GetPaneStyle(index);
    // Only the disabled bit changes; the other style bits are written back as read.
    bar_->SetPaneStyle(index, on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
}

void CStatusPaneCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    const int index = static_cast<int>(m_nIndex);
    const UINT style = bar_->GetPaneStyle(index);
    bar_->SetPaneStyle(index, check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
}

void CStatusPaneCmdUI::SetText(const std::string& text) {
    bar_->SetPaneText(static_cast<int>(m_nIndex), text);
    // The rectangle is read after the text is set, in case the pane's size follows its text.
    bar_->MoveTool(static_cast<int>(m_nIndex));
}

void CStatusPaneCmdUI::SetTipText(const std::string& text) {
    bar_->SetToolText(static_cast<int>(m_nIndex), text);
}

void CStatusPaneCmdUI::SetWidth(int width) {
    UINT id = 0, style = 0;
    int oldWidth = 0;
    const int index = static_cast<int>(m_nIndex);
    // Fetches id and style so that SetPaneInfo gets them back unchanged with the new width.
    bar_->GetPaneInfo(index, id, style, oldWidth);
    if (oldWidth != width) bar_->SetPaneInfo(index, id, style, width);
}

void CStatusPaneCmdUI::SetIcon(const QIcon& icon) {
    bar_->SetPaneIcon(static_cast<int>(m_nIndex), icon);
}

CToolTipStatusBar::CToolTipStatusBar(QWidget* parent) : CStatusBar(parent) {}

int CToolTipStatusBar::ToolOf(int pane) const {
    if (pane < 0 || pane >= GetCount()) return -1;
    // Matches by id, not by position, because panes with id 0 get no record: with pane ids 0, 10
    // and 11, pane 1 is tool 0.
    const UINT id = GetItemID(pane);
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

QRect CToolTipStatusBar::GetToolRect(int index) const {
    const int tool = ToolOf(index);
    return tool >= 0 ? tools_[tool].rect : QRect();
}

std::string CToolTipStatusBar::GetToolText(int index) const {
    const int tool = ToolOf(index);
    return tool >= 0 ? tools_[tool].text : std::string();
}

void CToolTipStatusBar::SetToolText(int index, const std::string& text) {
    const int tool = ToolOf(index);
    if (tool >= 0) tools_[tool].text = text;
}

void CToolTipStatusBar::MoveTool(int index) {
    const int tool = ToolOf(index);
    if (tool >= 0) tools_[tool].rect = GetItemRect(index);
}

void CToolTipStatusBar::OnSize() {
    bool added = false;
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = GetItemID(i);
        if (toolsToAdd_ && id != 0) {
            tools_.push_back({id, GetItemRect(i), std::string()});
            added = true;
        }
        MoveTool(i);
    }
    // Cleared only after the loop, so one pass records every pane with a nonzero id; a pass that
    // finds none leaves it set for the next resize.
    if (added) toolsToAdd_ = false;
}

void CToolTipStatusBar::OnPaneClick(int index) {
    if (index < 0 || index >= kClickablePanes) return;
    CWnd* parent = CWnd::FromWidget(parentWidget());
    // The pane's id goes to the parent as a command, as a menu item's would.
    if (parent != nullptr) parent->SendMessage(WM_COMMAND, GetItemID(index), 0);
}

bool CToolTipStatusBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < GetCount(); ++i) {
            const int tool = ToolOf(i);
            if (tool >= 0 && tools_[tool].rect.contains(help->pos()) &&
                !tools_[tool].text.empty()) {
                QToolTip::showText(help->globalPos(), ui::ToQString(tools_[tool].text), this,
                                   tools_[tool].rect, kTipDelayMs * 5);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return CStatusBar::event(event);
}

void CToolTipStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    CStatusPaneCmdUI state(this);
    UpdatePanes(target, state);
}
