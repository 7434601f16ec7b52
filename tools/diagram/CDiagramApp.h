// The layout map program: one frame over one view, shown maximised.
#pragma once

#include <memory>
#include <string>

class CMainFrame;

inline constexpr const char* kDiagramTitle = "布局和上座状态图";

// The document of the layout map holds nothing: the layout lives in the frame.
class CDiagramDoc {};

class CDiagramApp {
public:
    explicit CDiagramApp(std::string programFolder);
    ~CDiagramApp();

    bool InitInstance();
    int Run();
    CMainFrame* Frame() const { return frame_.get(); }

private:
    std::string programFolder_;
    CDiagramDoc document_;
    std::unique_ptr<CMainFrame> frame_;
};
