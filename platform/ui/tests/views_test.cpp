#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ui/data_exchange.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/slider_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

QPixmap Filled(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

// The desk of a customer PC: big icons on a tiled picture, white names, hover selection.
class IconViewTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        icons.Create(32, 32, ILC_COLOR16 | ILC_MASK, 4, 120);
        icons.Add(Filled(Qt::yellow, 32));
        icons.Add(Filled(Qt::magenta, 32));
        list.SetImageList(&icons, LVSIL_NORMAL);
        list.SetBkColor(RGB(58, 110, 165));
        list.SetTextColor(RGB(255, 255, 255));
        list.SetTextBkColor(CLR_NONE);
        list.SetExtendedStyle(LVS_EX_TRACKSELECT);
        list.ModifyStyle(LVS_TYPEMASK, LVS_ICON | LVS_ALIGNLEFT);
        for (const char* name : {"浏览器", "游戏", "记事本"}) {
            list.InsertItem(list.GetItemCount(), name, list.GetItemCount() % 2);
        }
        // A desktop picture of 50 x 50: green with a red corner.
        // Each test process its own file: the tests of these views run at the same time.
        picture = OutputFolder() + "/views_desk_" + std::to_string(::getpid()) + ".bmp";
        QImage desk(50, 50, QImage::Format_RGB32);
        desk.fill(Qt::green);
        QPainter(&desk).fillRect(0, 0, 5, 5, Qt::red);
        ASSERT_TRUE(desk.save(QString::fromStdString(picture), "BMP"));
        list.resize(400, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QRect ItemRect(int row) const {
        return list.IconView()->visualRect(list.IconView()->model()->index(row, 0));
    }
    QColor At(int x, int y) const {
        return list.IconView()->viewport()->grab().toImage().pixelColor(x, y);
    }

    CImageList icons;
    CListCtrl list;
    std::string picture;
};

TEST_F(IconViewTest, IconsLineUpInColumnsOverTheTiledPictureWithTheirImages) {
    EXPECT_EQ(list.GetView(), LV_VIEW_ICON);
    ASSERT_NE(list.IconView(), nullptr);
    EXPECT_TRUE(list.IconView()->isVisible());
    EXPECT_EQ(ItemRect(0).left(), ItemRect(1).left());  // aligned left: a column
    EXPECT_LT(ItemRect(0).top(), ItemRect(1).top());
    EXPECT_EQ(At(395, 295), QColor(58, 110, 165));
    ASSERT_TRUE(list.SetBkImage(picture, TRUE));
    EXPECT_EQ(At(395, 295), QColor(Qt::green));
    EXPECT_EQ(At(352, 252), QColor(Qt::red));  // the picture again at 350, 250
    const QRect second = ItemRect(1);
    bool magenta = false;
    const QImage shown = list.IconView()->viewport()->grab().toImage();
    for (int x = second.left(); x <= second.right() && !magenta; ++x) {
        for (int y = second.top(); y <= second.bottom() && !magenta; ++y) {
            magenta = shown.pixelColor(x, y) == QColor(Qt::magenta);
        }
    }
    EXPECT_TRUE(magenta);
    // Back to the report: the same rows.
    list.SetView(LV_VIEW_DETAILS);
    EXPECT_FALSE(list.IconView()->isVisible());
    EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(IconViewTest, TheIconUnderThePointerIsHotAndSelectedAndADoubleClickNamesIt) {
    std::vector<int> opened;
    list.onDoubleClick = [&](int row) { opened.push_back(row); };
    QWidget* viewport = list.IconView()->viewport();
    QTest::mouseMove(viewport, ItemRect(2).center());
    EXPECT_EQ(list.GetHotItem(), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // A double click: a click, then the second press.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, ItemRect(1).center());
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, ItemRect(1).center());
    EXPECT_EQ(opened, (std::vector<int>{1}));
}

TEST_F(IconViewTest, CheckBoxesOfIconsToggleByKeyAndEveryChangeIsAnnounced) {
    CListCtrl drives;
    drives.SetImageList(&icons, LVSIL_NORMAL);
    drives.SetView(LV_VIEW_ICON);
    drives.InsertItem(0, "A", 1);
    drives.SetExtendedStyle(LVS_EX_CHECKBOXES);  // the row already there gets a box too
    for (const char* letter : {"C", "D"}) drives.InsertItem(drives.GetItemCount(), letter, 1);
    std::vector<int> changes;
    drives.onCheckChanged = [&](int row) { changes.push_back(row); };
    drives.resize(300, 200);
    drives.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&drives));
    drives.SetCheck(0, TRUE);  // announced as on the platform: the page's own flag skips it
    QListView* view = drives.IconView();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(drives.GetCheck(0));
    EXPECT_FALSE(drives.GetCheck(1));
    EXPECT_TRUE(drives.GetCheck(2));
    drives.SetCheck(2, TRUE);  // no change: nothing announced
    EXPECT_EQ(changes, (std::vector<int>{0, 2}));
}

constexpr int IDC_RESOLUTION = 1050;
constexpr int IDC_RESOLUTION_TEXT = 1051;

// A run-environment dialog's resolution slider with its label.
class ResolutionDlg : public CDialog {
public:
    ResolutionDlg() {
        auto* layout = new QVBoxLayout(Dialog());
        auto* slider = new CSliderCtrl(Dialog());
        ui::SetControlId(slider, IDC_RESOLUTION);
        auto* label = new QLabel(Dialog());
        ui::SetControlId(label, IDC_RESOLUTION_TEXT);
        layout->addWidget(slider);
        layout->addWidget(label);
        OnMessage(WM_HSCROLL, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            auto* moved = reinterpret_cast<CSliderCtrl*>(lParam);
            codes.push_back(LOWORD(wParam));
            SetDlgItemText(IDC_RESOLUTION_TEXT, "分辨率：" + std::to_string(moved->GetPos()) + "/" +
                                                    std::to_string(HIWORD(wParam)));
            return 0;
        });
    }
    std::vector<UINT> codes;
    int m_nResolution = 5;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Slider(pDX, IDC_RESOLUTION, m_nResolution);
    }
    BOOL OnInitDialog() override {
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_RESOLUTION));
        slider->SetRange(0, 5);
        slider->SetPos(2);
        slider->SetPos(9);  // clamped, and the program's: no message
        return CDialog::OnInitDialog();
    }
};

TEST(Slider, TheOperatorsMovesReachTheOwnerWithTheNewPositionAndTheProgramsDoNot) {
    ui_testing::ScriptedModalDriver driver;
    ResolutionDlg dialog;
    std::vector<std::string> labels;
    int positionAtOpen = -1;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        positionAtOpen = static_cast<CSliderCtrl*>(script.Control(IDC_RESOLUTION))->GetPos();
        labels.push_back(script.Text(IDC_RESOLUTION_TEXT));
        script.Slide(IDC_RESOLUTION, 3);
        labels.push_back(script.Text(IDC_RESOLUTION_TEXT));
        script.PressKey(IDC_RESOLUTION, Qt::Key_Right);
        labels.push_back(script.Text(IDC_RESOLUTION_TEXT));
        dialog.UpdateData(TRUE);
    });
    dialog.m_nResolution = 7;  // loaded clamped to 5
    dialog.DoModal();
    EXPECT_EQ(dialog.m_nResolution, 4);
    EXPECT_EQ(positionAtOpen, 5);
    EXPECT_EQ(labels, (std::vector<std::string>{"", "分辨率：3/3", "分辨率：4/4"}));
    EXPECT_EQ(dialog.codes, (std::vector<UINT>{TB_THUMBTRACK, TB_ENDTRACK, TB_LINEDOWN}));
}

TEST(FileChooser, SeveralFilesChosenAtOnceComeInTheOperatorsOrder) {
    ui_testing::ScriptedModalDriver driver;
    const DWORD flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS |
                        OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    CFileDialog chooser(TRUE, {}, {}, flags, "允许作联接的文件类型(*.lnk;*.exe)|*.lnk;*.exe|");
    chooser.m_strTitle = "选择快捷方式(窗口可以放大！)";
    driver.AnswerChooserFiles(std::vector<std::string>{"/桌面/游戏.lnk", "/桌面/QQ.lnk"});
    driver.AnswerChooserFiles(std::nullopt);
    ASSERT_EQ(chooser.DoModal(), IDOK);
    std::vector<std::string> paths;
    for (POSITION pos = chooser.GetStartPosition(); pos != 0;) {
        paths.push_back(chooser.GetNextPathName(pos));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/桌面/游戏.lnk", "/桌面/QQ.lnk"}));
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    EXPECT_TRUE(driver.FileChoices()[0].multiple);
    EXPECT_FALSE(driver.FileChoices()[0].followLinks);
    EXPECT_EQ(driver.FileChoices()[0].title, "选择快捷方式(窗口可以放大！)");
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(chooser.GetStartPosition(), 0u);
}

TEST(FolderChooser, AChooserRootedAtAFolderTakesOnlyFoldersUnderIt) {
    ui_testing::ScriptedModalDriver driver;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString() + "/程序";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/游戏")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/程序外"));
    ASSERT_TRUE(QFile::link(dir.path() + "/程序外", QString::fromStdString(root + "/链接")));
    struct Case {
        std::string answer;
        bool taken;
    };
    const Case cases[] = {
        {root + "/游戏", true},
        {root, true},
        {root + "/", true},
        {root + "/游戏/..", true},
        {dir.path().toStdString() + "/程序外", false},
        {root + "/../程序外", false},
        {root + "/没有", false},
        {root + "/链接", false},  // a link inside that leads out
    };
    for (const Case& c : cases) {
        driver.AnswerChooser(c.answer);
        const auto chosen = ui::BrowseForFolder(nullptr, "选择目录", {}, root);
        EXPECT_EQ(chosen.has_value(), c.taken) << c.answer;
    }
    ASSERT_FALSE(driver.FolderChoices().empty());
    EXPECT_EQ(driver.FolderChoices()[0].rootFolder, root);
    EXPECT_EQ(driver.FolderChoices()[0].initialFolder, root);  // it starts at the root
}

// A reminder that keeps itself above the customer's windows every second while it is open.
class ReminderDlg : public CDialog {
public:
    int ticks = 0;

protected:
    BOOL OnInitDialog() override {
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetTimer(1, 20);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override {
        ++ticks;
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
};

TEST(TopmostWindow, AModalReminderKeptTopmostStaysOpenAndModal) {
    ui_testing::ScriptedModalDriver driver;
    ReminderDlg reminder;
    bool topmostWhileOpen = false;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        EXPECT_TRUE(script.WaitUntil([&] { return reminder.ticks >= 3; }));
        EXPECT_TRUE(script.IsOpen());
        EXPECT_TRUE(reminder.IsWindowVisible());
        topmostWhileOpen = (reminder.GetExStyle() & WS_EX_TOPMOST) != 0;
        reminder.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(reminder.GetExStyle() & WS_EX_TOPMOST, 0u);
        EXPECT_TRUE(script.IsOpen());
        reminder.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(reminder.DoModal(), IDCANCEL);
    EXPECT_TRUE(topmostWhileOpen);
}

}  // namespace
