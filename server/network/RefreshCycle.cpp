#include "RefreshCycle.h"

#include "CClientManager.h"
#include "ClientManagerFrame.h"

void RefreshMachines(CClientManager& manager, ClientManagerFrame& frame) {
    manager.RefreshMachines();
    frame.StartSecondPollTimer();
    frame.SetPaneText(0, "正在刷新，请等待3秒钟...");
}

void RefreshUnansweredMachines(CClientManager& manager, ClientManagerFrame& frame) {
    manager.RefreshUnansweredMachines();
    frame.SetPaneText(0, "刷新结束！");
}
