#include "CMainFrame.h"

#include <QMainWindow>
#include <QWidget>

#include "CCommodityApp.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"

CMainFrame::CMainFrame(CCommodityDoc& document) : document_(document) {}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
    SetCentralWidget(new QWidget(MainWindow()));
    m_wndStatusBar = new CStatusBar(MainWindow());
    if (!m_wndStatusBar->SetIndicators({ID_SEPARATOR})) return -1;
    SetStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    SetMessageText("就绪");
    return 0;
}
