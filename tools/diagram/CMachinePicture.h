// One placed machine: its rectangle on the plan, a bitmap per state, its state, user and edge.
#pragma once

#include <QImage>
#include <QPoint>

#include <array>
#include <string>

#include "MachineLayoutRecord.h"

class QPainter;

inline constexpr int kEdgeNone = 1;
inline constexpr int kEdgeEtched = 2;
inline constexpr int kEdgeRaised = 3;

class CMachinePicture {
public:
    // Geometry, paths and number from the record (the number cut to its 19 GBK bytes); the
    // four bitmaps read from their files, a missing one leaving its state without a picture.
    void Load(const MachineLayoutRecord& record);
    void Draw(QPainter& painter) const;
    // Left and top edges inside, right and bottom outside.
    bool Contains(QPoint point) const;
    MachineLayoutRecord Record() const;

    std::string m_strMachineID;  // UTF-8
    std::string m_strUser;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    StateBitmapPaths m_strBitmapPaths;
    std::array<QImage, 4> m_bitmaps;  // states 1 to 4
    int m_nState = 4;
    int m_nEdge = kEdgeNone;
};

// The GBK bytes a machine number is kept and ordered by: at most 19, cut at a character
// boundary. A number GBK cannot hold is taken as its UTF-8 bytes.
std::string MachineKey(const std::string& machineID);
