/*
 * Holds the placed machines in a map and paints them over the background into the surface's
 * picture, with texts going to the status panes. Deletions, mode switches and background changes
 * repaint everything through Draw, while an added machine, a state update or a hover repaints only
 * the machines concerned. Loading paints nothing, so a Draw has to follow before the plan shows.
 * Without a surface the data still changes, but no picture or pane is touched.
 */
#include "CMachineLayout.h"

#include <QPainter>
#include <QString>

#include <cstdio>

#include "DiagramConfig.h"
#include "common_net/MachineStateRec.h"

namespace {

// States 2 and 4 count as free, so machines in states 1, 2, 4 and 3 give an idle count of 2; -1,
// set by edit mode, does not count.
bool IsIdle(int state) { return state == 2 || state == 4; }

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void CMachineLayout::LoadLayout(const std::string& cfgPath, const std::string& clientsPath) {
    const auto background = diagram_cfg::ReadBackground(cfgPath);
    backgroundPath_ = background.Path;
    backgroundWidth_ = background.Width;
    backgroundHeight_ = background.Height;
    background_ =
        backgroundPath_.empty() ? QImage() : QImage(QString::fromStdString(backgroundPath_));
    for (const auto& record : ReadClientsFile(clientsPath)) {
        CMachinePicture machine;
        machine.Load(record);
        // The key is a finished string before emplace runs, and std::move is only a cast, so the
        // number is still intact when MachineKey reads it.
        machines_.emplace(MachineKey(machine.m_strMachineID), std::move(machine));  // (2)
    }
}

bool CMachineLayout::SaveLayout(const std::string& cfgPath, const std::string& clientsPath,
                                std::string* error) {
    // The background goes first; if the client file then fails, the new background settings are
    // already written, but modified_ stays as it was.
    if (!diagram_cfg::WriteBackground(cfgPath,
                                      {backgroundPath_, backgroundWidth_, backgroundHeight_})) {
        if (error != nullptr) *error = cfgPath + ": the background could not be written";
        return false;
    }
    std::vector<MachineLayoutRecord> records;
    records.reserve(machines_.size());
    // Records leave in map order, so the file is written in ascending key order whatever order the
    // machines were added in.
    for (const auto& [key, machine] : machines_) records.push_back(machine.Record());
    if (!WriteClientsFile(clientsPath, records, error)) return false;
    modified_ = false;  // (3)
    return true;
}

// Repaints from the bottom up: white, background, machines. The inner block ends the painter
// before the view is told of the change. The background is cropped, not scaled: with a width of
// 800, a 1024-pixel-wide bitmap shows its first 800 columns.
void CMachineLayout::Draw() {
    if (surface_ == nullptr) return;
    QImage& picture = surface_->Picture();
    {
        QPainter painter(&picture);
        // Beyond the background bitmap the plan shows the window's own colour.
        painter.fillRect(picture.rect(), Qt::white);
        if (!background_.isNull())
            painter.drawImage(QPoint(0, 0), background_,
                              QRect(0, 0, backgroundWidth_, backgroundHeight_));
        for (const auto& [key, machine] : machines_) machine.Draw(painter);
    }
    idle_ = CountIdle();
    surface_->PictureChanged();
    ShowCounts();
}

// Paints one machine on top of the present picture, without renewing the background or its
// neighbours; a machine that overlaps it is covered until the next full Draw.
void CMachineLayout::DrawMachine(CMachinePicture& machine) {
    if (surface_ == nullptr) return;
    {
        QPainter painter(&surface_->Picture());
        machine.Draw(painter);
    }
    surface_->PictureChanged();
}

void CMachineLayout::ShowCounts() {
    if (surface_ == nullptr) return;
    surface_->SetPaneText(1, Format("机器数量：%d", MachineCount()));
    ShowIdleCount();
}

void CMachineLayout::ShowIdleCount() {
    if (surface_ != nullptr) surface_->SetPaneText(2, Format("空闲机器数量：%d", idle_));
}

int CMachineLayout::AddMachine(const MachineLayoutRecord& record) {
    CMachinePicture machine;
    machine.Load(record);
    // A new machine starts in state 4, so it adds to the idle count until an update says
    // otherwise.
    machine.m_nState = 4;
    machine.m_nEdge = kEdgeEtched;
    auto [at, added] = machines_.emplace(MachineKey(machine.m_strMachineID), std::move(machine));
    if (added) DrawMachine(at->second);  // (2): a number already placed adds nothing
    modified_ = true;
    idle_ = CountIdle();
    ShowCounts();
    return 0;
}

BOOL CMachineLayout::DeleteMachine(const std::string& machineID) {
    const std::string key = MachineKey(machineID);
    const bool removed = machines_.erase(key) != 0;
    // If the number stayed in hovered_, a machine added again under it would look already hovered,
    // and HitTest would not write its pane text.
    if (removed && hovered_ == key) hovered_.clear();
    modified_ = true;
    // A full repaint is needed to bring back the background and any machines that the deleted one
    // covered.
    Draw();
    return removed ? TRUE : FALSE;
}

void CMachineLayout::SetBackground(int width, int height, const std::string& path) {
    backgroundWidth_ = width;
    backgroundHeight_ = height;
    backgroundPath_ = path;
    if (!path.empty()) background_ = QImage(QString::fromStdString(path));
    modified_ = true;
    Draw();
}

void CMachineLayout::SetAllStates(int state, int edge) {
    for (auto& [key, machine] : machines_) {
        machine.m_nState = state;
        machine.m_nEdge = edge;
    }
}

void CMachineLayout::EnterUseMode() {
    mode_ = kUseMode;
    // Every machine starts as state 4, so the idle count equals the machine count until updates
    // arrive.
    SetAllStates(4, kEdgeNone);
    Draw();
}

void CMachineLayout::EnterEditMode() {
    mode_ = kEditMode;
    // -1 lies outside 1 to 4: no bitmap is drawn, StateText gives an empty text and the idle count
    // becomes 0, leaving just the etched outlines.
    SetAllStates(-1, kEdgeEtched);
    Draw();
}

void CMachineLayout::Preview(int state) {
    SetAllStates(state, kEdgeNone);
    Draw();
    mode_ = kPreviewMode;
}

void CMachineLayout::ResetHoveredEdge() {
    if (hovered_.empty()) return;
    if (CMachinePicture* previous = FindMachine(hovered_)) {
        previous->m_nEdge = mode_ == kUseMode ? kEdgeNone : kEdgeEtched;
        DrawMachine(*previous);
    }
}

// Returns TRUE only when the mouse enters a machine other than the one last hovered; moves within
// the same machine, or over empty plan, give FALSE. Going from A to B raises B, puts A's edge
// back, then stores B and writes its text to pane 0.
BOOL CMachineLayout::HitTest(QPoint point) {
    CMachinePicture* hit = nullptr;
    for (auto& [key, machine] : machines_) {
        if (machine.Contains(point)) {
            hit = &machine;
            break;
        }
    }
    if (hit == nullptr) {
        ResetHoveredEdge();
        hovered_.clear();
        if (surface_ != nullptr) surface_->SetPaneText(0, "");
        return FALSE;
    }
    hit->m_nEdge = kEdgeRaised;
    DrawMachine(*hit);
    const std::string key = MachineKey(hit->m_strMachineID);
    if (key == hovered_) return FALSE;
    // Must run before hovered_ is overwritten, since it finds the machine to restore through that
    // number.
    ResetHoveredEdge();
    hovered_ = key;
    char text[512];
    if (mode_ == kUseMode)
        std::snprintf(text, sizeof text, "客户机编号：%s  用户：%s  连机状态：%s",
                      hit->m_strMachineID.c_str(),
                      hit->m_strUser.empty() ? "空闲" : hit->m_strUser.c_str(),
                      StateText(hit->m_nState).c_str());
    else
        std::snprintf(text, sizeof text, "左上角坐标： %d,%d  宽度：%d，高度：%d  客户机编号：%s",
                      hit->m_nX, hit->m_nY, hit->m_nWidth, hit->m_nHeight,
                      hit->m_strMachineID.c_str());
    if (surface_ != nullptr) surface_->SetPaneText(0, text);
    return TRUE;
}

// Takes over the user and state of a known number and ignores an unknown one. modified_ is left
// alone, because neither value is part of the saved record.
void CMachineLayout::UpdateMachine(const std::string& machineID, const MachineStateRec& state) {
    CMachinePicture* machine = FindMachine(machineID);
    if (machine == nullptr) return;
    machine->m_strUser = state.UsedBy;
    machine->m_nState = state.State;
    DrawMachine(*machine);
    idle_ = CountIdle();
    ShowIdleCount();
}

int CMachineLayout::CountIdle() const {
    int idle = 0;
    for (const auto& [key, machine] : machines_)
        if (IsIdle(machine.m_nState)) ++idle;
    return idle;
}

std::string CMachineLayout::StateText(int state) {
    switch (state) {
        case 1:
        case 2:
            return "连接正常";
        case 3:
        case 4:
            return "断开";
        default:
            return "";
    }
}

const CMachinePicture* CMachineLayout::Find(const std::string& machineID) const {
    const auto found = machines_.find(MachineKey(machineID));
    return found == machines_.end() ? nullptr : &found->second;
}

CMachinePicture* CMachineLayout::FindMachine(const std::string& machineID) {
    const auto found = machines_.find(MachineKey(machineID));
    return found == machines_.end() ? nullptr : &found->second;
}
