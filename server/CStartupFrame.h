// The server's main window for now: a plain frame that owns the server context, loads it and
// shows where the desk will be. The desk's main frame replaces it.
#pragma once

#include <memory>

#include "CServerContext.h"
#include "ui/frame_wnd.h"

class CStartupFrame : public CFrameWnd {
public:
    // Loads the context (as the frame's constructor does); a library object that cannot be
    // created raises LibraryObjectError out of here.
    explicit CStartupFrame(std::string programFolder = {});
    ~CStartupFrame() override;

    CServerContext& Context() { return *context_; }

private:
    std::unique_ptr<CServerContext> context_;
};
