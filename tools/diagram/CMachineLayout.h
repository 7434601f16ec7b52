// The floor plan: a background picture and the placed machines, each with a bitmap per state.
//
// (1) Machines are kept and drawn in ascending order of their number's GBK bytes; where two
//     overlap the later one covers the earlier, and the hover finds the earlier.
// (2) One machine per number: a second record of a number, at load or at add, is dropped.
// (3) The modified flag is set by add, delete and background changes and cleared only by a
//     save that reached the disk, so a layout that could not be written is still offered for
//     saving.
// (4) A mode switch overwrites every machine's state; real states come back only with the next
//     poll or push, in any mode.
#pragma once

#include <QImage>
#include <QPoint>

#include <map>
#include <string>

#include "CMachinePicture.h"
#include "MachineLayoutRecord.h"
#include "ui/win_types.h"

struct MachineStateRec;

// Where the layout draws: the view's off-screen picture and the frame's status panes.
class LayoutSurface {
public:
    virtual ~LayoutSurface() = default;
    virtual QImage& Picture() = 0;
    // The picture was drawn into: the view shows it.
    virtual void PictureChanged() = 0;
    virtual void SetPaneText(int pane, const std::string& text) = 0;
};

inline constexpr int kUseMode = 1;
inline constexpr int kEditMode = 2;
inline constexpr int kPreviewMode = 3;

class CMachineLayout {
public:
    explicit CMachineLayout(LayoutSurface* surface = nullptr) : surface_(surface) {}
    void SetSurface(LayoutSurface* surface) { surface_ = surface; }

    void LoadLayout(const std::string& cfgPath, const std::string& clientsPath);
    // False, with *error set and the layout still modified (3), when Clients.dat or the
    // background settings could not be written.
    bool SaveLayout(const std::string& cfgPath, const std::string& clientsPath, std::string* error);

    void Draw();
    int AddMachine(const MachineLayoutRecord& record);
    BOOL DeleteMachine(const std::string& machineID);
    void SetBackground(int width, int height, const std::string& path);
    void EnterUseMode();
    void EnterEditMode();
    void Preview(int state);
    BOOL HitTest(QPoint point);
    void UpdateMachine(const std::string& machineID, const MachineStateRec& state);
    int CountIdle() const;
    static std::string StateText(int state);

    int Mode() const { return mode_; }
    bool IsModified() const { return modified_; }
    int MachineCount() const { return static_cast<int>(machines_.size()); }
    // The machine of that number, or none.
    const CMachinePicture* Find(const std::string& machineID) const;
    const std::string& BackgroundPath() const { return backgroundPath_; }
    int BackgroundWidth() const { return backgroundWidth_; }
    int BackgroundHeight() const { return backgroundHeight_; }

private:
    CMachinePicture* FindMachine(const std::string& machineID);
    void SetAllStates(int state, int edge);
    void DrawMachine(CMachinePicture& machine);
    void ResetHoveredEdge();
    void ShowCounts();
    void ShowIdleCount();

    LayoutSurface* surface_;
    std::map<std::string, CMachinePicture> machines_;  // by the number's GBK bytes (1)
    QImage background_;
    std::string backgroundPath_;
    int backgroundWidth_ = 0;
    int backgroundHeight_ = 0;
    bool modified_ = false;
    std::string hovered_;  // the number under the mouse; empty for none
    int mode_ = kUseMode;
    int idle_ = 0;
};
