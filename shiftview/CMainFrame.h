// The shift viewer's one window: the band bar with the caption label, the tree of record kinds
// on the left, the record list over the machine-use list on the right, the status bar of one
// pane, and the data menu. The lower list is open only in user-details mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common_records/RecordsFrame.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/splitter_wnd.h"
#include "ui/wait_cursor.h"

namespace ipc {
class WindowEndpoint;
}
class CLabelControl;
class CLeftView;
class CReBar;
class CShiftglassDoc;
class CStatusBar;
class CViewSub;
namespace shiftglass {
class CViewMain;
}

// The caption label and the status bar.
inline constexpr UINT kCaptionLabelId = 59393;
inline constexpr const char* kCaptionStart = "营业记录（请选择查看项目）";

class CMainFrame : public CFrameWnd, public IRecordsFrame {
public:
    explicit CMainFrame(CShiftglassDoc& document);
    ~CMainFrame() override;

    // -1 when the frame's window or its panes cannot be made; without a band bar the window
    // opens without band, caption label and status bar.
    int OnCreate();
    // The panes for a screen of that size; false when one could not be made.
    bool OnCreateClient(int screenWidth, int screenHeight);
    // The views' first update: the tree posts itself the brief records.
    void OnInitialUpdate();
    void OnSize(int cx, int cy);
    // A right click on a tree node selects it; no menu.
    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override;

    // The window as other programs find it, by its title; a close posted to it closes it.
    void PublishWindow(const std::string& title);

    // The image of band 0.
    void SetBandImage(int index);
    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    // The kind's mode, band image, caption and split, then its list.
    void ShowRecordKind(SHORT kind);
    // The brief records as the program opens with them: the mode left as it is.
    void ShowBriefRecords();

    // What the lists ask of their frame.
    void SetStatusText(const std::string& text) override;
    CViewSub& SubView() override { return *m_pViewSub; }
    // 1 in user-details mode, else 0.
    SHORT ListMode() const override { return m_nUserDetailsMode; }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    CLeftView* GetLeftView() const { return m_pLeftView; }
    shiftglass::CViewMain* GetViewMain() const { return m_pViewMain; }
    CViewSub* GetViewSub() const { return m_pViewSub; }
    CSplitterWnd& GetRightSplitter() { return m_wndSplitter2; }
    CReBar* GetReBar() const { return m_wndReBar; }
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }

private:
    void BuildMenus();
    // Row 0 of the right splitter for a client height: all of it, or three fifths in
    // user-details mode; at least 50.
    void SplitRight(int height);
    int ClientHeight() const;

    CShiftglassDoc& document_;
    CReBar* m_wndReBar = nullptr;
    CImageList m_BandImages;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndSplitter2;
    CLabelControl* m_wndLabel = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    SHORT m_nUserDetailsMode = 0;
    CLeftView* m_pLeftView = nullptr;
    shiftglass::CViewMain* m_pViewMain = nullptr;
    CViewSub* m_pViewSub = nullptr;
    std::vector<std::unique_ptr<CWaitCursor>> waits_;
    std::unique_ptr<QObject> resizeWatch_;
    std::unique_ptr<ipc::WindowEndpoint> endpoint_;
};

// The program's two pictures, drawn: 128 the application's, 129 the band's second.
QIcon ShiftglassIcon(int id);
