// The frame's side of the refresh cycle: timer 2 (and the operator's refresh) runs the first
// pass and starts the one-shot timer 3, whose tick polls once more the machines that have not
// answered.
#pragma once

class CClientManager;
class ClientManagerFrame;

// Every machine in table order, then timer 3 in 3 s and "正在刷新，请等待3秒钟..." in pane 0.
void RefreshMachines(CClientManager& manager, ClientManagerFrame& frame);
// Timer 3, killed before it acts: the machines still in state 1, then "刷新结束！".
void RefreshUnansweredMachines(CClientManager& manager, ClientManagerFrame& frame);
