// The floor plan: its two files, the drawing on the picture's pixels, hovering and the states
// fed in by polls and pushes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CMachineLayout.h"
#include "DiagramConfig.h"
#include "DiagramFixture.h"
#include "common_net/MachineStateRec.h"
#include "text/gbk.h"

namespace {

std::int32_t IntAt(const std::string& bytes, std::size_t at) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::string SlotAt(const std::string& bytes, std::size_t at) {
    return std::string(bytes.c_str() + at);
}

MachineStateRec State(const std::string& number, int state, const std::string& user = "") {
    MachineStateRec record;
    record.MachineID = number;
    record.UsedBy = user;
    record.State = state;
    return record;
}

using LayoutFiles = DiagramTest;

TEST_F(LayoutFiles, MachinesAddedInReverseOrderAreSavedAscendingWithThePathsByState) {
    CMachineLayout layout;
    layout.AddMachine(Machine("12", 100, 80, 40, 30));
    layout.AddMachine(Machine("05", 10, 20, 50, 40));
    std::string error;
    ASSERT_TRUE(layout.SaveLayout(Cfg(), Clients(), &error)) << error;
    EXPECT_FALSE(layout.IsModified());

    const std::string bytes = ReadFile(Clients());
    ASSERT_EQ(bytes.size(), 2 * 548u);
    struct Expected {
        std::size_t record;
        const char* number;
        int x, y, w, h;
    };
    for (const Expected& e :
         {Expected{0, "05", 10, 20, 50, 40}, Expected{1, "12", 100, 80, 40, 30}}) {
        const std::size_t at = e.record * 548;
        EXPECT_EQ(SlotAt(bytes, at), e.number);
        EXPECT_EQ(IntAt(bytes, at + 20), e.x);
        EXPECT_EQ(IntAt(bytes, at + 24), e.y);
        EXPECT_EQ(IntAt(bytes, at + 28), e.w);
        EXPECT_EQ(IntAt(bytes, at + 32), e.h);
        for (int state = 1; state <= 4; ++state)
            EXPECT_EQ(SlotAt(bytes, at + 36 + (state - 1) * 128), bitmaps[state - 1]);
        // Zero-filled: nothing after the number's terminator.
        EXPECT_EQ(bytes.substr(at + 3, 17), std::string(17, '\0'));
    }
    const auto background = diagram_cfg::ReadBackground(Cfg());
    EXPECT_EQ(background.Path, "");
    EXPECT_EQ(background.Width, 0);
}

TEST_F(LayoutFiles, TheFileIsReadAsWholeRecordsAndTheFirstOfANumberWins) {
    // 1,100 bytes: two records and a tail of 4 bytes; then a third record repeating "A1".
    std::string bytes;
    for (const auto& record : {Machine("A1", 1, 1), Machine("B2", 2, 2)}) {
        const auto one = record.ToBytes();
        bytes.append(one.data(), one.size());
    }
    bytes += "tail";
    { std::ofstream(Clients(), std::ios::binary) << bytes; }
    CMachineLayout two;
    two.LoadLayout(Cfg(), Clients());
    EXPECT_EQ(two.MachineCount(), 2);

    const auto again = Machine("A1", 300, 300).ToBytes();
    bytes.resize(2 * 548);
    bytes.append(again.data(), again.size());
    { std::ofstream(Clients(), std::ios::binary) << bytes; }
    CMachineLayout duplicate;
    duplicate.LoadLayout(Cfg(), Clients());
    ASSERT_EQ(duplicate.MachineCount(), 2);
    EXPECT_EQ(duplicate.Find("A1")->m_nX, 1);
    std::string error;
    ASSERT_TRUE(duplicate.SaveLayout(Cfg(), Clients(), &error));
    EXPECT_EQ(ReadFile(Clients()).size(), 2 * 548u);
}

TEST_F(LayoutFiles, ANumberLongerThanItsSlotIsCutAtACharacterBoundary) {
    CMachineLayout layout;
    layout.AddMachine(Machine("ABCDEFGHIJKLMNOPQRSTU", 0, 0));   // 21 bytes: 19 kept
    layout.AddMachine(Machine("机器机器机器机器机器一", 0, 0));  // 22 bytes: 9 characters
    std::string error;
    ASSERT_TRUE(layout.SaveLayout(Cfg(), Clients(), &error));
    const std::string bytes = ReadFile(Clients());
    ASSERT_EQ(bytes.size(), 2 * 548u);
    EXPECT_EQ(SlotAt(bytes, 0), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(text::Utf8FromGbk(SlotAt(bytes, 548)), "机器机器机器机器机");
}

TEST_F(LayoutFiles, ARecordWhoseTextIsNotGbkIsLeftOutAndTheOthersKept) {
    auto bad = Machine("C3", 0, 0).ToBytes();
    bad[0] = '\x81';  // a lead byte followed by the terminator
    bad[1] = '\0';
    std::string bytes(bad.data(), bad.size());
    const auto good = Machine("D4", 0, 0).ToBytes();
    bytes.append(good.data(), good.size());
    { std::ofstream(Clients(), std::ios::binary) << bytes; }
    CMachineLayout layout;
    layout.LoadLayout(Cfg(), Clients());
    EXPECT_EQ(layout.MachineCount(), 1);
    EXPECT_NE(layout.Find("D4"), nullptr);
}

TEST_F(LayoutFiles, TheMachineDefaultIsAProfileStructureOf528Bytes) {
    MachineDefault settings;
    settings.X = 10;
    settings.Y = 20;
    settings.Width = 64;
    settings.Height = 48;
    settings.Bitmaps = bitmaps;
    ASSERT_TRUE(diagram_cfg::WriteMachineDefault(Cfg(), settings));
    const std::string cfg = ReadFile(Cfg());
    const auto key = cfg.find("Settings=");
    ASSERT_NE(key, std::string::npos);
    const auto end = cfg.find("\r\n", key);
    const std::string hex = cfg.substr(key + 9, end - key - 9);
    EXPECT_EQ(hex.size(), 1058u);  // 528 bytes and the checksum byte
    EXPECT_EQ(hex.substr(0, 32), "0A000000140000004000000030000000");
    const auto back = diagram_cfg::ReadMachineDefault(Cfg());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Bitmaps, bitmaps);
    EXPECT_EQ(back->Height, 48);
}

TEST_F(LayoutFiles, WithoutSettingsThereIsNoBackgroundNoServerAndAPeriodOfTwo) {
    EXPECT_EQ(diagram_cfg::ReadBackground(Cfg()).Path, "");
    EXPECT_EQ(diagram_cfg::ReadServerAddress(Cfg()), "");
    EXPECT_EQ(diagram_cfg::ReadRefreshMinutes(Cfg()), 2);
    EXPECT_FALSE(diagram_cfg::ReadMachineDefault(Cfg()).has_value());
    CMachineLayout layout;
    layout.LoadLayout(Cfg(), Clients());
    EXPECT_EQ(layout.MachineCount(), 0);
}

TEST_F(LayoutFiles, ASaveThatCannotBeWrittenLeavesTheLayoutModified) {
    std::filesystem::create_directory(Clients());  // a folder in the file's place
    CMachineLayout layout;
    layout.AddMachine(Machine("01", 0, 0));
    std::string error;
    EXPECT_FALSE(layout.SaveLayout(Cfg(), Clients(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(layout.IsModified());
    EXPECT_TRUE(std::filesystem::is_directory(Clients()));
}

using LayoutDrawing = DiagramTest;

TEST_F(LayoutDrawing, EachStateShowsItsBitmapUnscaledAndTheCountsGoToThePanes) {
    RecordingSurface surface;
    CMachineLayout layout(&surface);
    layout.AddMachine(Machine("01", 10, 10, 40, 30));
    layout.AddMachine(Machine("02", 100, 10, 40, 30));
    layout.EnterUseMode();
    EXPECT_EQ(surface.panes[1], "机器数量：2");
    EXPECT_EQ(surface.panes[2], "空闲机器数量：2");
    for (int state = 1; state <= 4; ++state) {
        layout.UpdateMachine("01", State("01", state, state % 2 ? "8001" : ""));
        EXPECT_EQ(surface.picture.pixelColor(20, 20), kStateColours[state - 1]) << state;
        // 40 × 30 of the 60 × 50 bitmap: the pixel beyond the rectangle is not drawn.
        EXPECT_EQ(surface.picture.pixelColor(10 + 45, 20), QColor(Qt::white)) << state;
        EXPECT_EQ(surface.panes[2], state % 2 ? "空闲机器数量：1" : "空闲机器数量：2");
    }
}

TEST_F(LayoutDrawing, TheBackgroundIsCopiedUnscaledFromTheTopLeft) {
    RecordingSurface surface(1100, 800);
    CMachineLayout layout(&surface);
    layout.SetBackground(500, 400, background);
    EXPECT_TRUE(layout.IsModified());
    EXPECT_EQ(surface.picture.pixelColor(499, 399), kBackgroundColour);
    EXPECT_EQ(surface.picture.pixelColor(500, 399), QColor(Qt::white));
    EXPECT_EQ(surface.picture.pixelColor(499, 400), QColor(Qt::white));
}

TEST_F(LayoutDrawing, EditModeShowsEtchedFramesAndPreviewsEveryMachineInOneState) {
    RecordingSurface surface;
    CMachineLayout layout(&surface);
    layout.AddMachine(Machine("01", 10, 10, 40, 30));
    layout.EnterEditMode();
    EXPECT_EQ(layout.Mode(), kEditMode);
    // Outer ring: shadow on top and left, light on bottom and right; no bitmap inside.
    EXPECT_EQ(surface.picture.pixelColor(20, 10), QColor(128, 128, 128));
    EXPECT_EQ(surface.picture.pixelColor(20, 39), QColor(255, 255, 255));
    EXPECT_EQ(surface.picture.pixelColor(20, 11), QColor(255, 255, 255));
    EXPECT_EQ(surface.picture.pixelColor(25, 25), QColor(Qt::white));
    EXPECT_EQ(surface.panes[2], "空闲机器数量：0");
    for (int state = 1; state <= 4; ++state) {
        layout.Preview(state);
        EXPECT_EQ(layout.Mode(), kPreviewMode);
        EXPECT_EQ(surface.picture.pixelColor(10, 10), kStateColours[state - 1]) << state;
    }
    layout.EnterUseMode();
    EXPECT_EQ(layout.Find("01")->m_nState, 4);
}

TEST_F(LayoutDrawing, TheHoverRaisesTheEdgeOnEnteringAndResetsItOnLeaving) {
    RecordingSurface surface;
    CMachineLayout layout(&surface);
    layout.AddMachine(Machine("01", 10, 10, 40, 30));
    layout.AddMachine(Machine("02", 30, 20, 40, 30));  // overlaps 01 at (30..49, 20..39)
    layout.EnterUseMode();
    layout.UpdateMachine("01", State("01", 1, "8001"));

    const std::string on01 = "客户机编号：01  用户：8001  连机状态：连接正常";
    EXPECT_EQ(layout.HitTest({10, 10}), TRUE);
    EXPECT_EQ(surface.panes[0], on01);
    EXPECT_EQ(surface.picture.pixelColor(10, 10), QColor(255, 255, 255));  // raised: light
    EXPECT_EQ(surface.picture.pixelColor(49, 20), QColor(64, 64, 64));     // and dark
    EXPECT_EQ(layout.HitTest({12, 12}), FALSE);  // within the same machine
    EXPECT_EQ(layout.HitTest({35, 25}), FALSE);  // where they overlap, 01 comes first
    EXPECT_EQ(surface.panes[0], on01);
    EXPECT_EQ(layout.HitTest({60, 40}), TRUE);  // straight from 01 into 02
    EXPECT_EQ(surface.panes[0], "客户机编号：02  用户：空闲  连机状态：断开");
    EXPECT_EQ(layout.Find("01")->m_nEdge, kEdgeNone);
    EXPECT_EQ(layout.Find("02")->m_nEdge, kEdgeRaised);
    // Right and bottom edges of 01 are outside it, so (50, 25) is 02 alone: no new entry.
    EXPECT_EQ(layout.HitTest({50, 25}), FALSE);
    EXPECT_EQ(layout.HitTest({200, 200}), FALSE);
    EXPECT_EQ(surface.panes[0], "");
    EXPECT_EQ(layout.Find("02")->m_nEdge, kEdgeNone);

    layout.EnterEditMode();
    EXPECT_EQ(layout.HitTest({15, 15}), TRUE);
    EXPECT_EQ(surface.panes[0], "左上角坐标： 10,10  宽度：40，高度：30  客户机编号：01");
    EXPECT_EQ(layout.HitTest({300, 250}), FALSE);
    EXPECT_EQ(layout.Find("01")->m_nEdge, kEdgeEtched);
}

TEST_F(LayoutDrawing, StatesForUnknownMachinesAreIgnoredAndAddingAPlacedNumberAddsNothing) {
    RecordingSurface surface;
    CMachineLayout layout(&surface);
    layout.AddMachine(Machine("01", 10, 10));
    layout.AddMachine(Machine("01", 200, 200));
    EXPECT_EQ(layout.MachineCount(), 1);
    EXPECT_EQ(layout.Find("01")->m_nX, 10);
    layout.UpdateMachine("99", State("99", 1));
    EXPECT_EQ(layout.CountIdle(), 1);
    EXPECT_FALSE(layout.DeleteMachine("99"));
    EXPECT_TRUE(layout.DeleteMachine("01"));
    EXPECT_EQ(surface.panes[1], "机器数量：0");
}

}  // namespace
