// The goods program's main frame.
#pragma once

#include "ui/frame_wnd.h"

class CCommodityDoc;
class CStatusBar;

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(CCommodityDoc& document);
    ~CMainFrame() override;

    int OnCreate();
    CStatusBar* StatusBar() const { return m_wndStatusBar; }

private:
    CCommodityDoc& document_;
    CStatusBar* m_wndStatusBar = nullptr;
};
