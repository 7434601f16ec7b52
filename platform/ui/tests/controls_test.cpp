/*
 * Checks the list, tree, field, progress, property sheet and combo box controls for what their
 * callers rely on: return values, item order, stored data and the notifications sent. The list
 * tests share a fixture that builds the same four rows anew for each test, with item data that
 * identifies a row wherever sorting puts it. The property sheet tests queue a script first, then
 * let DoModal run it inside the modal loop, and check most results once the sheet has closed.
 * Pictures are compared by the colour of a pixel.
 */
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"
#include "ui/file_dialog.h"
#include "ui/image_list.h"
#include "ui/ip_address_ctrl.h"
#include "ui/list_ctrl.h"
#include "ui/progress_ctrl.h"
#include "ui/property_sheet.h"
#include "ui/tree_ctrl.h"
#include "ui/virtual_keys.h"
#include "ui_testing/ui_test.h"

namespace {

// A list of machines: column 0 the name, item data the machine number.
class ListCtrlTest : public ::testing::Test {
protected:
    // The rows are PC03, pc01, PC02 and 会员区01 with data 10, 11, 12 and 13. The mixed case and the
    // Chinese name serve the search test; column 1 reads the same in all four.
    void SetUp() override {
        list.InsertColumn(0, "机器", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "状态", LVCFMT_LEFT, 60);
        const char* names[] = {"PC03", "pc01", "PC02", "会员区01"};
        for (int i = 0; i < 4; ++i) {
            const int row = list.InsertItem(list.GetItemCount(), names[i]);
            list.SetItemText(row, 1, "空闲");
            list.SetItemData(row, static_cast<DWORD_PTR>(10 + i));
        }
    }
    CListCtrl list;
};

TEST_F(ListCtrlTest, FindMatchesTheWholeColumnZeroTextIgnoringCase) {
    struct Case {
        const char* key;
        int start;
        int found;
    };
    // The search starts after the given row, -1 meaning from the top, and does not go round: PC03
    // stands in row 0, so a start of 0 misses it. "PC0" is a mere prefix of three names and
    // matches none.
    const Case cases[] = {
        {"PC01", -1, 1}, {"pc02", -1, 2}, {"PC0", -1, -1}, {"会员区01", -1, 3}, {"PC03", 0, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = c.key;
        EXPECT_EQ(list.FindItem(&find, c.start), c.found) << c.key;
    }
    LVFINDINFO byData;
    byData.flags = LVFI_PARAM;
    // Data 12 belongs to row 2, as the fixture gives 10 plus the row.
    byData.lParam = 12;
    EXPECT_EQ(list.FindItem(&byData), 2);
}

TEST_F(ListCtrlTest, SelectedRowsComeInListOrder) {
    // Selected in the order 3, 0, 2, so that a walk in the order of selection would give a
    // different result.
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> rows;
    // Each call looks beyond the row it is given; -1 both starts the walk and ends it.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1;
         row = list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 3);
}

// What is compared is the rows' item data, not their texts: 13 gets key 0 and the others key 1, so
// that row comes first.
int CompareByTextLength(LPARAM first, LPARAM second, LPARAM) {
    // Never "equal": rows 10 and 11 tie on the key and the order of ties is left to the sort.
    const int keyFirst = first == 13 ? 0 : 1;
    const int keySecond = second == 13 ? 0 : 1;
    return keyFirst < keySecond ? -1 : 1;
}

TEST_F(ListCtrlTest, SortingMovesRowsWithTheirDataTextsAndSelection) {
    // Row 3 carries data 13, the row the sort moves to the top; its text and selection have to
    // arrive in row 0 with it.
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.SortItems(CompareByTextLength, 0));
    EXPECT_EQ(list.GetItemData(0), 13u);
    EXPECT_EQ(list.GetItemText(0, 0), "会员区01");
    EXPECT_EQ(list.GetItemText(0, 1), "空闲");
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetItemCount(), 4);
}

QPixmap Filled(const QColor& colour, int size = 16) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

// A missing icon gives an invalid colour, which equals none of the expected ones, so the
// comparison fails instead of reading a pixel of an empty image.
QColor IconColour(const QIcon& icon, int size = 16) {
    return icon.isNull() ? QColor()
                         : icon.pixmap(size, size).toImage().pixelColor(size / 2, size / 2);
}

TEST_F(ListCtrlTest, RowsShowTheImageTheyNameFromTheCurrentListAndKeepItWhenSorted) {
    CImageList users;
    CImageList machines;
    users.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    machines.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    // Users holds red, green and blue as 0 to 2, machines black and white as 0 and 1. Index 2 is
    // therefore missing from the second list, which the switch at the end relies on.
    for (const QColor& c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        users.Add(Filled(c));
    for (const QColor& c : {QColor(Qt::black), QColor(Qt::white)}) machines.Add(Filled(c));
    // The return value is the list used before, none the first time.
    EXPECT_EQ(list.SetImageList(&users, LVSIL_SMALL), nullptr);
    const int added = list.InsertItem(4, "PC05", 2);
    list.SetItemData(added, 14);
    // A row given no image shows image 0.
    EXPECT_EQ(IconColour(list.topLevelItem(0)->icon(0)), QColor(Qt::red));
    EXPECT_EQ(IconColour(list.topLevelItem(added)->icon(0)), QColor(Qt::blue));
    // The mask names the image alone, so the empty text passed along must not replace "pc01"; the
    // reads below check that.
    list.SetItem(1, 0, LVIF_IMAGE, {}, 1, 0, 0, 0);
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_TEXT | LVIF_PARAM;
    item.iItem = 1;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.pszText, "pc01");
    EXPECT_EQ(item.lParam, 11);
    // A whole row with its image at once.
    const int whole = list.InsertItem(list.GetItemCount(), {"PC06", "x"}, 3, 1);
    item.iItem = whole;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(IconColour(list.topLevelItem(whole)->icon(0)), QColor(Qt::green));
    // Removed again so that the sort has just the five rows with known data, 10 to 14.
    list.DeleteItem(whole);
    // Sorts by descending data: PC05 with 14 comes first, and pc01 with 11 lands in row 3.
    list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : 1; }, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "PC05");
    EXPECT_EQ(IconColour(list.topLevelItem(0)->icon(0)), QColor(Qt::blue));
    // Another list: the same indices, its pictures; an index it lacks shows nothing.
    EXPECT_EQ(list.SetImageList(&machines, LVSIL_SMALL), &users);
    EXPECT_TRUE(list.topLevelItem(0)->icon(0).isNull());
    // Row 3 is pc01, whose image index 1 is now looked up in machines and gives white instead of
    // green.
    EXPECT_EQ(IconColour(list.topLevelItem(3)->icon(0)), QColor(Qt::white));
}

TEST_F(ListCtrlTest, HeaderItemsShowTheirImageOnlyWithTheImageFormatAndMoveWithTheirColumn) {
    CImageList marks;
    marks.Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 0);
    marks.Add(Filled(Qt::darkGray));  // 0: the sort arrow
    marks.Add(Filled(Qt::white));     // 1: blank
    CHeaderCtrl* header = list.GetHeaderCtrl();
    header->SetImageList(&marks);
    ASSERT_EQ(header->GetItemCount(), 2);
    for (int c = 0; c < 2; ++c) {
        HDITEM item;
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = HDF_STRING | HDF_IMAGE;
        // Column 1 gets the arrow, image 0, and column 0 the blank, image 1.
        item.iImage = c == 1 ? 0 : 1;
        header->SetItem(c, &item);
    }
    EXPECT_EQ(IconColour(list.headerItem()->icon(1)), QColor(Qt::darkGray));
    EXPECT_EQ(IconColour(list.headerItem()->icon(0)), QColor(Qt::white));
    // The two old columns move to 1 and 2. Their images must move along, and the new column must
    // not inherit one.
    list.InsertColumn(0, "编号", LVCFMT_LEFT, 40);
    EXPECT_TRUE(list.headerItem()->icon(0).isNull());
    EXPECT_EQ(IconColour(list.headerItem()->icon(2)), QColor(Qt::darkGray));
    HDITEM moved;
    moved.mask = HDI_FORMAT | HDI_IMAGE | HDI_TEXT;
    ASSERT_TRUE(header->GetItem(2, &moved));
    EXPECT_EQ(moved.pszText, "状态");
    EXPECT_EQ(moved.iImage, 0);
    // With the format alone in the mask, the image index is not being set; dropping HDF_IMAGE from
    // the format is what hides the picture.
    moved.mask = HDI_FORMAT;
    moved.fmt = HDF_STRING;  // the text alone: no image shown
    header->SetItem(2, &moved);
    EXPECT_TRUE(list.headerItem()->icon(2).isNull());
    // Takes out the column inserted above, so the first heading is back at 0 with its blank mark.
    list.DeleteColumn(0);
    EXPECT_EQ(IconColour(list.headerItem()->icon(0)), QColor(Qt::white));
}

TEST_F(ListCtrlTest, CharactersTypedIntoTheListReachTheReaderAndTheKeysStillMove) {
    std::string typed;
    std::vector<UINT> keys;
    // The narrowing cast is enough here, as the keys pressed give ASCII characters only.
    list.onChar = [&](UINT ch) { typed += static_cast<char>(ch); };
    list.onKeyDown = [&](UINT key) { keys.push_back(key); };
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Gives the Down key a row to start from: it must move from row 0 to row 1.
    list.setCurrentItem(list.topLevelItem(0));
    ui_testing::TypeInto(&list, "0801");
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Down);  // no character, and the list moves on
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(typed, "0801\r");
    // The virtual keys of the digits equal their ASCII codes. Return is reported both as a key and
    // as the character \r, while Down and Delete are reported as keys alone.
    EXPECT_EQ(keys, (std::vector<UINT>{'0', '8', '0', '1', VK_RETURN, VK_DOWN, VK_DELETE}));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
}

TEST_F(ListCtrlTest, StylesGiveOneSelectedRowAndHeadingsThatDoNotSort) {
    // The first argument holds the styles to remove, the second those to add.
    list.ModifyStyle(0, LVS_SINGLESEL | LVS_NOSORTHEADER);
    EXPECT_EQ(list.GetView(), LV_VIEW_DETAILS);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Under single selection this replaces row 0 instead of adding to it.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_FALSE(list.GetHeaderCtrl()->sectionsClickable());
    list.ModifyStyle(LVS_SINGLESEL, LVS_NOCOLUMNHEADER);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // A count of 2 also shows that row 2 was the one still selected: had it been row 0, selecting
    // row 0 again would have left 1.
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_TRUE(list.GetHeaderCtrl()->isHidden());
    list.SetSingleSelection(true);
    // The type mask covers just the view bits, so clearing it must leave LVS_SINGLESEL set.
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);  // keeps the single selection
    EXPECT_TRUE(list.GetStyle() & LVS_SINGLESEL);
}

TEST_F(ListCtrlTest, ColumnsInsertedAndDeletedKeepTheOtherTexts) {
    // Inserted between the two columns, so the status texts move from 1 to 2 and the new column is
    // empty.
    list.InsertColumn(1, "区域");
    EXPECT_EQ(list.GetItemText(0, 2), "空闲");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    list.DeleteColumn(1);
    EXPECT_EQ(list.GetItemText(0, 1), "空闲");
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_TRUE(list.DeleteItem(0));
    // The former row 1, with data 11, is now first.
    EXPECT_EQ(list.GetItemData(0), 11u);
    // Three rows are left, so 9 is out of range and is refused.
    EXPECT_FALSE(list.DeleteItem(9));
}

TEST(TreeCtrl, ItemsKeepTheirOrderAndSelectionNotifiesOnlyOnChange) {
    CTreeCtrl tree;
    int changes = 0;
    tree.onSelChanged = [&](HTREEITEM, HTREEITEM, UINT) { ++changes; };
    HTREEITEM first = tree.InsertItem("用户", 0, 0);
    HTREEITEM second = tree.InsertItem("机器", 1, 1);
    // The parent is given here; the two items above name none and stand at the top level.
    HTREEITEM child = tree.InsertItem("A区", 2, 2, second);
    tree.SetItemData(second, 7);
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetChildItem(second), child);
    EXPECT_EQ(tree.GetParentItem(child), second);
    EXPECT_EQ(tree.GetItemData(second), 7u);
    EXPECT_EQ(tree.GetItemImage(child), 2);
    EXPECT_EQ(tree.GetCount(), 3u);
    tree.SelectItem(second);
    // The same item again: no change, so the count must stay at 1.
    tree.SelectItem(second);
    EXPECT_EQ(changes, 1);
    // Clears the selection as well, but must not report that as a change.
    tree.DeleteAllItems();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST(TreeCtrl, ItemsShowTheImagesOfAStripGivenAfterThem) {
    // Six images of 20 x 16 in one strip, grey 0x7D7D7D transparent.
    QPixmap strip(120, 16);
    strip.fill(QColor(0x7D, 0x7D, 0x7D));
    {
        // The inner block ends the painter, so the drawing is complete before the image list takes
        // the strip.
        QPainter painter(&strip);
        // Image 2 starts at x = 2 * 20 = 40, so the square begins 2 pixels inside it. Within the
        // image, (10, 8) is blue and (1, 1) keeps the grey that is to turn transparent.
        painter.fillRect(42, 2, 12, 12, Qt::blue);  // image 2: a drive, read-only
    }
    CImageList images;
    images.Create(20, 16, ILC_COLOR16 | ILC_MASK, 6, 0);
    // Add returns the index of the first new image; a strip 120 wide cut at 20 gives six.
    ASSERT_EQ(images.Add(strip, RGB(0x7D, 0x7D, 0x7D)), 0);
    ASSERT_EQ(images.GetImageCount(), 6);
    CTreeCtrl tree;
    HTREEITEM root = tree.InsertItem("我的电脑", 1, 1);
    HTREEITEM drive = tree.InsertItem("C:", 2, 2, root);
    // No image list is set yet, so nothing is drawn. The tree has to remember index 2 and show the
    // picture once the list arrives.
    EXPECT_TRUE(tree.topLevelItem(0)->child(0)->icon(0).isNull());
    tree.SetImageList(&images, TVSIL_NORMAL);
    const QImage shown = drive->icon(0).pixmap(20, 16).toImage();
    EXPECT_EQ(shown.pixelColor(10, 8), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(tree.iconSize(), QSize(20, 16));
}

TEST(IPAddressCtrl, TheFirstFieldIsTheHighByteAndBlankIsZero) {
    CIPAddressCtrl field;
    // Starts at 1 so that the 0 written for a blank field can be told from no write at all.
    DWORD address = 1;
    EXPECT_TRUE(field.IsBlank());
    EXPECT_EQ(field.GetAddress(address), 0);
    EXPECT_EQ(address, 0u);
    field.SetAddress(0xC0A80102u);
    // Byte by byte: C0 is 192, A8 is 168, then 01 and 02.
    EXPECT_EQ(field.text().toStdString(), "192.168.1.2");
    EXPECT_EQ(field.GetAddress(address), 4);
    EXPECT_EQ(address, 0xC0A80102u);
    // Two of the four fields are filled, which is the count returned; the blank ones read as 0, so
    // 10.0.. gives 0x0A000000.
    field.setText("10.0..");
    EXPECT_EQ(field.GetAddress(address), 2);
    EXPECT_EQ(address, 0x0A000000u);
}

TEST(DateTimeCtrl, ADatePickerKeepsTheTimeOfDayItWasGiven) {
    CDateTimeCtrl picker;
    const DATE moment = 45292.75;  // 2024-01-01 18:00
    ASSERT_TRUE(picker.SetTime(moment));
    // Moves the date by four days: the whole part goes from 45292 to 45296, and the fraction .75,
    // three quarters of a day, must survive.
    picker.setDate(QDate(2024, 1, 5));
    DATE read = 0;
    ASSERT_TRUE(picker.GetTime(read));
    EXPECT_DOUBLE_EQ(read, 45296.75);
}

TEST(ProgressCtrl, PositionsStayInTheRangeAndStepsWrap) {
    CProgressCtrl progress;
    progress.SetRange(0, 100);
    // SetPos returns the position before the call, here 0, and 150 is cut to the upper end, 100.
    EXPECT_EQ(progress.SetPos(150), 0);
    EXPECT_EQ(progress.GetPos(), 100);
    progress.SetPos(95);
    progress.SetStep(10);
    // 95 + 10 = 105 passes the end by 5 and comes round to 5; the return value is again the old
    // position.
    EXPECT_EQ(progress.StepIt(), 95);
    EXPECT_EQ(progress.GetPos(), 5);
}

TEST(ProgressCtrl, ALongTransferRedrawsTheBarOnlyWhenItMovesAPixel) {
    CProgressCtrl progress;
    progress.resize(200, 20);
    progress.show();
    progress.SetRange32(0, 20000);
    int redraws = 0;
    // The bar's valueChanged signal serves as the count of redraws.
    QObject::connect(&progress, &QProgressBar::valueChanged, [&] { ++redraws; });
    // One pixel of the 200 stands for 100 positions. The drawn value may lag within a pixel, as
    // 100 for position 150, since both fall in pixel 1; GetPos has to be exact all the same.
    for (int pos = 1; pos <= 20000; ++pos) {
        progress.SetPos(pos);
        ASSERT_EQ(progress.GetPos(), pos);
        // What is drawn is never a pixel behind the position.
        ASSERT_EQ(progress.value() * 200 / 20000, pos * 200 / 20000) << pos;
    }
    EXPECT_EQ(progress.value(), 20000);
    // The pixel number runs from 0 to 200, which makes 201 different values.
    EXPECT_LE(redraws, 201);
    // A bar stepped while hidden shows its position when it is shown.
    progress.hide();
    // A move this small would not shift a pixel from 0, so it also shows that the exact value is
    // brought up to date on showing.
    progress.SetPos(7);
    progress.show();
    EXPECT_EQ(progress.value(), 7);
}

TEST(EditLimits, DigitsOnlyRefusesOtherCharacters) {
    QLineEdit edit;
    ui::SetEditDigitsOnly(&edit, true);
    ui::LimitEditBytes(&edit, 4);
    // The letter and the minus are refused by the digit rule; 1, 2, 3 and 4 fill the four bytes,
    // so the 5 is refused by the limit.
    for (char c : std::string("1a2-345")) QTest::keyClick(&edit, c);
    EXPECT_EQ(edit.text().toStdString(), "1234");
    EXPECT_EQ(ui::EditByteLimit(&edit), 4u);
}

TEST(EditLimits, ACharacterTheDeskCannotStoreIsRefusedAndNamed) {
    QLineEdit edit;
    ui::LimitEditBytes(&edit, 20);
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    // One refused character takes two UTF-16 units and the other a single one, so both forms are
    // tried.
    for (const char* refused : {"😀", "한"}) {
        SCOPED_TRACE(refused);
        edit.clear();
        // The tool tip is shared by the whole application; the one from the previous round is
        // taken away first.
        QToolTip::hideText();
        const auto type = [&](const QString& typed) {
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, typed, Qt::NoModifier);
        };
        type("张");
        type(QString::fromUtf8(refused));
        // Shown at the edit until the next key.
        EXPECT_EQ(QToolTip::text(), QString("不能输入“%1”：这个字符无法保存。").arg(refused));
        type("三");
        // The refused character leaves no trace between the two accepted ones.
        EXPECT_EQ(edit.text(), QString("张三"));
    }
}

// A page with one number of 1 to 20 that records what it stored.
class CountPage : public CPropertyPage {
public:
    // The edit becomes a child of the page's dialog, which then owns it. The id is kept because
    // the data exchange needs it later.
    CountPage(const char* caption, int id) : CPropertyPage(0, caption), id_(id) {
        auto* edit = new QLineEdit(Dialog());
        ui::SetControlId(edit, id);
    }
    int m_nCount = 5;
    int inits = 0;
    int applies = 0;

protected:
    BOOL OnInitDialog() override {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    // The transfer must come before the range check, which looks at the member: a typed 21 first
    // reaches m_nCount and is then refused.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, id_, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 20);
    }
    // Replaces the base handler by a count; the number itself reaches the member through the data
    // exchange.
    void OnOK() override { ++applies; }

private:
    int id_;
};

class PropertySheetTest : public ui_testing::UiTest {
protected:
    PropertySheetTest() : sheet("高级设置") {
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.AddPage(&third);
    }
    // The pages are declared before the sheet, so they exist when it is built and outlive it. It
    // is given pointers to them and must not be left with dangling ones.
    CountPage first{"计费", 2001};
    CountPage second{"会员", 2002};
    CountPage third{"备份", 2003};
    CPropertySheet sheet;
};

TEST_F(PropertySheetTest, OkStoresOnlyThePagesThatWereShown) {
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // The sheet opens on page 0, so this switch makes the second page the second one shown;
        // the third is never visited.
        EXPECT_TRUE(sheet.SetActivePage(1));
        script.Retype(2002, "12");
        // Going away and back must not initialise a page again, nor lose the 12 typed into it.
        EXPECT_TRUE(sheet.SetActivePage(0));
        EXPECT_TRUE(sheet.SetActivePage(1));
        script.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(second.inits, 1);  // created once, however often shown
    EXPECT_EQ(third.inits, 0);
    EXPECT_EQ(first.applies, 1);
    EXPECT_EQ(second.applies, 1);
    EXPECT_EQ(third.applies, 0);
    EXPECT_EQ(second.m_nCount, 12);
}

TEST_F(PropertySheetTest, APageMadeActiveBeforeTheRunIsTheOnlyOneCreated) {
    EXPECT_TRUE(sheet.SetActivePage(2));
    // The choice is merely remembered until DoModal, which then opens on that page.
    EXPECT_EQ(third.inits, 0);  // nothing is created before the run
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(first.inits, 0);
    EXPECT_EQ(third.inits, 1);
}

TEST_F(PropertySheetTest, APageThatFailsValidationKeepsItsTab) {
    // Meant for the box that the range check raises; without it the driver would fail the test.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // One above the upper limit of 20.
        script.Retype(2001, "21");
        // Leaving a page validates it first. The refusal keeps page 0 active, and the target page
        // is not even created.
        EXPECT_FALSE(sheet.SetActivePage(2));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        // Cancel ends the sheet without another check of the bad number, so one message box is all
        // that comes up.
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入一个在 1 和 20 之间的整数。");
    EXPECT_EQ(first.applies, 0);
    EXPECT_EQ(third.inits, 0);
}

TEST_F(PropertySheetTest, ApplyIsEnabledByAModifiedPageAndStoresWithoutClosing) {
    // The flags start at the opposite of what is expected, so a script that never ran could not
    // pass.
    bool enabledBefore = true;
    bool enabledAfterChange = false;
    bool enabledAfterApply = true;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        enabledBefore = sheet.IsApplyEnabled();
        first.SetModified();
        enabledAfterChange = sheet.IsApplyEnabled();
        script.Click(ID_APPLY_NOW);
        enabledAfterApply = sheet.IsApplyEnabled();
        EXPECT_TRUE(script.IsOpen());
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfterChange);
    EXPECT_FALSE(enabledAfterApply);
    EXPECT_EQ(first.applies, 1);
}

TEST_F(PropertySheetTest, ASheetMayReplaceTheApplyCommand) {
    int ownApplies = 0;
    // The sheet's own handler takes the place of the standard Apply, so the page's store must not
    // run as well.
    sheet.OnCommandId(ID_APPLY_NOW, [&] { ++ownApplies; });
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        first.SetModified();
        script.Click(ID_APPLY_NOW);
    });
    // The script leaves the sheet open, and the driver cancels it.
    sheet.DoModal();
    EXPECT_EQ(ownApplies, 1);
    EXPECT_EQ(first.applies, 0);
}

// A page whose Apply stores less than its OK, as a settings page that keeps a password for OK.
class TwoSetPage : public CountPage {
public:
    // The log is held by reference and must outlive the page; the test below declares it ahead of
    // the pages.
    TwoSetPage(const char* caption, int id, std::vector<std::string>& log)
        : CountPage(caption, id), log_(log) {}

protected:
    void OnOK() override { log_.push_back(Caption() + " ok " + std::to_string(m_nCount)); }
    BOOL OnApply() override {
        // Apply fetches and checks the number itself. A refused one returns before the log entry,
        // so nothing counts as stored.
        if (!UpdateData(TRUE)) return FALSE;
        log_.push_back(Caption() + " apply " + std::to_string(m_nCount));
        return TRUE;
    }

private:
    std::vector<std::string>& log_;
};

TEST(PropertySheetStores, ApplyStoresTheShownPagesApplySetAndOkEachCreatedPagesOkSet) {
    ui_testing::ScriptedModalDriver driver;
    std::vector<std::string> log;
    TwoSetPage server("服务器", 2101, log);
    TwoSetPage network("网络", 2102, log);
    TwoSetPage client("客户端", 2103, log);
    CPropertySheet sheet("系统设置");
    for (CPropertyPage* page : {&server, &network, &client}) sheet.AddPage(page);
    bool applyAfterFirst = false;
    bool applyAfterSecond = true;
    // A single answer, for the one box raised when 30 is applied.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Retype(2101, "7");
        server.SetModified();
        sheet.SetActivePage(1);
        script.Retype(2102, "9");
        // Both pages are now marked, but Apply deals with the shown page alone, so the button has
        // to stay enabled for the server page.
        network.SetModified();
        script.Click(ID_APPLY_NOW);                // the network page only
        applyAfterFirst = sheet.IsApplyEnabled();  // the server page is still marked
        sheet.SetActivePage(0);
        // Outside the range of 1 to 20.
        script.Retype(2101, "30");
        script.Click(ID_APPLY_NOW);  // refused: stores nothing, but the mark went
        applyAfterSecond = sheet.IsApplyEnabled();
        script.Retype(2101, "8");
        script.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(applyAfterFirst);
    EXPECT_FALSE(applyAfterSecond);
    // OK stores the created pages in sheet order. The client page was never shown and is absent,
    // and the refused 30 left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"网络 apply 9", "服务器 ok 8", "网络 ok 9"}));
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    log.clear();
    // The same sheet is run a second time, to show that Cancel drops the 5 but not the 4 already
    // applied.
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Retype(2101, "4");
        server.SetModified();
        script.Click(ID_APPLY_NOW);
        script.Retype(2101, "5");
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log, (std::vector<std::string>{"服务器 apply 4"}));  // Cancel keeps the Apply
}

TEST(ComboBox, ASortedBoxOrdersByGbkBytesAndKeepsEqualTextsInTheOrderAdded) {
    CComboBox combo(nullptr, CBS_DROPDOWNLIST | CBS_SORT);
    // GBK: 全部 C8AB < 未结算 CEB4 < 已结算 D2D1; by code points 已 would come before 未.
    for (const char* text : {"已结算", "未结算", "全部", "Zeta", "alpha", "未结算"}) {
        // A sorted box puts the text where it belongs, so the data must be set at the index
        // returned, not at the end. The count after adding numbers the texts 1 to 6.
        const int at = combo.AddString(text);
        combo.SetItemData(at, static_cast<DWORD_PTR>(combo.GetCount()));  // the order added
    }
    std::vector<std::string> order;
    for (int i = 0; i < combo.GetCount(); ++i) order.push_back(combo.GetLBText(i));
    EXPECT_EQ(order,
              (std::vector<std::string>{"Zeta", "alpha", "全部", "未结算", "未结算", "已结算"}));
    EXPECT_EQ(combo.GetItemData(3), 2u);  // the first 未结算 added
    // The two equal texts were added second and last, hence 2 and then 6.
    EXPECT_EQ(combo.GetItemData(4), 6u);
    EXPECT_EQ(combo.GetCurSel(), -1);  // adding selects nothing
    // Without the sort style texts stay as added, b before a, and InsertString puts c at the
    // front.
    CComboBox plain;
    plain.AddString("b");
    plain.AddString("a");
    plain.InsertString(0, "c");
    EXPECT_EQ(plain.GetLBText(0) + plain.GetLBText(1) + plain.GetLBText(2), "cba");
}

TEST(ComboBox, PrefixSearchGoesRoundFromTheEntryAfterTheStartAndIgnoresAsciiCase) {
    CComboBox combo;
    for (const char* text : {"PC01", "pc02", "会员区01", "Pc10", "会员区02"}) combo.AddString(text);
    struct Case {
        int startAfter;
        const char* prefix;
        int found;
    };
    // The entry after the start is tried first: from 3, "pc0" fails at 4, goes round and finds 0.
    // An empty prefix matches the first entry tried, so a start at 4, the last one, gives 0.
    const Case cases[] = {
        {-1, "pc", 0},  {0, "PC", 1},         {3, "pc0", 0}, {-1, "会员区", 2}, {2, "会员区", 4},
        {-1, "PC1", 3}, {-1, "pc03", CB_ERR}, {-1, "", 0},   {4, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo.FindString(c.startAfter, c.prefix), c.found)
            << c.startAfter << " " << c.prefix;
    }
    // The whole text has to match, case aside: "PC02" finds pc02, while "PC0" finds nothing.
    EXPECT_EQ(combo.FindStringExact(-1, "PC02"), 1);
    EXPECT_EQ(combo.FindStringExact(-1, "PC0"), CB_ERR);
    EXPECT_EQ(combo.SelectString(-1, "会员"), 2);
    // A failed search must leave the earlier selection alone.
    EXPECT_EQ(combo.SelectString(-1, "机器"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 2);  // kept
}

TEST(ComboBox, AnEditableSortedBoxKeepsTheTypedTextAndCompletesNothing) {
    CComboBox combo(nullptr, CBS_DROPDOWN | CBS_SORT);
    // The limit counts bytes, two for each of these characters, so three of them fit.
    combo.LimitText(6);
    for (const char* text : {"请结帐", "请稍候", "欢迎光临"}) combo.AddString(text);
    // Starts with no entry chosen; the typing below must not choose one, although the typed text
    // shares its beginning with 欢迎光临.
    combo.SetCurSel(-1);
    ui_testing::TypeInto(combo.lineEdit(), "欢迎你们");  // 8 bytes: the last character refused
    EXPECT_EQ(combo.currentText().toStdString(), "欢迎你");
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.AddString("再见");  // adding leaves the typed text
    EXPECT_EQ(combo.currentText().toStdString(), "欢迎你");
    EXPECT_EQ(combo.GetLBText(0), "欢迎光临");  // 欢 BBB6 < 请 C7EB < 再 D4D9
}

TEST_F(PropertySheetTest, ChoosersAnswerFromTheScript) {
    // File and folder choosers draw on one queue: the path goes to the save dialog and the cancel
    // to the folder chooser.
    driver.AnswerChooser("/tmp/shift/交班数据");
    driver.AnswerChooser(std::nullopt);
    CFileDialog save(FALSE, "mdb", "TL_Trans", OFN_OVERWRITEPROMPT, "数据文件 (*.mdb)|*.mdb||");
    ASSERT_EQ(save.DoModal(), IDOK);
    // The answer has no extension, so the default "mdb" is appended; the file name and extension
    // are then read from the completed path.
    EXPECT_EQ(save.GetPathName(), "/tmp/shift/交班数据.mdb");
    EXPECT_EQ(save.GetFileName(), "交班数据.mdb");
    EXPECT_EQ(save.GetFileExt(), "mdb");
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    EXPECT_FALSE(driver.FileChoices()[0].open);
    EXPECT_TRUE(driver.FileChoices()[0].promptOverwrite);
    EXPECT_EQ(ui::BrowseForFolder(nullptr, "选择备份目录"), std::nullopt);
}

}  // namespace
