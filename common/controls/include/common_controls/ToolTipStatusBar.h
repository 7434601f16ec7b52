// The desk's status bar: a tool tip per pane, a click on one of the first six panes acts as
// the pane's command, and update handlers set a pane's tip, width and icon.
#pragma once

#include <QIcon>
#include <QRect>

#include <string>
#include <vector>

#include "ui/cmd_ui.h"
#include "ui/status_bar.h"

// The marker an update handler finds in the place of the menu when a status pane is updated.
inline constexpr std::uintptr_t kStatusPaneMarker = 9999;

class CToolTipStatusBar;

class CStatusPaneCmdUI : public CCmdUI {
public:
    explicit CStatusPaneCmdUI(CToolTipStatusBar* bar);

    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(const std::string& text) override;
    virtual void SetTipText(const std::string& text);
    virtual void SetWidth(int width);
    virtual void SetIcon(const QIcon& icon);

    // True for an update that comes from a status bar.
    static bool IsStatusPane(const CCmdUI* cmdUI);

private:
    CToolTipStatusBar* bar_;
};

class CToolTipStatusBar : public CStatusBar {
public:
    explicit CToolTipStatusBar(QWidget* parent = nullptr);

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // The tools: one per pane with an id, added at the first sizing, moved at every later one.
    int GetToolCount() const { return static_cast<int>(tools_.size()); }
    QRect GetToolRect(int index) const;
    std::string GetToolText(int index) const;
    void SetToolText(int index, const std::string& text);
    void MoveTool(int index);
    // The automatic delay of the tips.
    static constexpr int kTipDelayMs = 1000;

protected:
    void OnPaneClick(int index) override;
    void OnSize() override;
    bool event(QEvent* event) override;

private:
    struct Tool {
        UINT id;
        QRect rect;
        std::string text;
    };
    int ToolOf(int pane) const;
    std::vector<Tool> tools_;
    bool toolsToAdd_ = true;
};
