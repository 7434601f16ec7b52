// A status bar of numbered panes, each with an id, a style, a width, a text and an icon.
#pragma once

#include <QIcon>
#include <QRect>
#include <QStatusBar>

#include <string>
#include <vector>

#include "ui/cmd_ui.h"
#include "ui/win_types.h"

class CFrameWnd;

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x0400;
inline constexpr UINT SBPS_STRETCH = 0x0800;

namespace ui {
class StatusPane;
}

class CStatusBar : public QStatusBar {
public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // One pane per id, in order.
    BOOL SetIndicators(const std::vector<UINT>& ids);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    BOOL SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    void SetPaneIcon(int index, const QIcon& icon);
    void SetPaneTip(int index, const std::string& tip);
    std::string GetPaneTip(int index) const;
    // The pane's rectangle in the bar's coordinates.
    QRect GetItemRect(int index) const;
    // The width a pane needs to show `text` whole in the bar's font, with room for an icon.
    int PaneWidthFor(const std::string& text, bool withIcon) const;
    // False when the pane's text is cut at its right edge.
    bool PaneTextFits(int index) const;

    // The update of every pane at idle: the frame's update handlers set the panes.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

protected:
    // Offers each pane in turn, as state, to the frame's update handlers.
    void UpdatePanes(CFrameWnd* target, CCmdUI& state);
    // A click on a pane, by index.
    virtual void OnPaneClick(int index);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // After the bar's own sizing.
    virtual void OnSize();

private:
    int PaneAt(const QPoint& position) const;
    std::vector<ui::StatusPane*> panes_;
    int pressedPane_ = -1;
};
