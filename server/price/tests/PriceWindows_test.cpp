// The price page in a bare sheet, the scheme wizard, the add-item dialogs and the price test,
// driven through their real controls on a program folder of their own.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AddItemDialogs.h"
#include "CChargeSettingPage.h"
#include "CPriceSchemeWizardSheet.h"
#include "CPriceTestDlg.h"
#include "CServerContext.h"
#include "SettingsRecords.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_controls/ColorStatic.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/spin_button_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

// Monday 21 December 2026, 10:00 in the cafe's zone.
std::time_t FixedStart() { return base_testing::LocalTime(2026, 12, 21, 10); }

// A click on a row, as the operator makes it, in the report or the small-icon view.
void ClickRow(DialogScript& script, int id, int row) {
    // The cast is unchecked, so the id must name a list control of the dialog the script is
    // driving.
    auto* list = static_cast<CListCtrl*>(script.Control(id));
    // Outside the report view the rows are drawn by an inner icon view with its own model. The
    // row's rectangle and the viewport that gets the click must both come from that view, as the
    // list's own item rectangles belong to the report.
    if (list->GetView() != LV_VIEW_DETAILS && list->IconView() != nullptr) {
        const QRect rect = list->IconView()->visualRect(list->IconView()->model()->index(row, 0));
        QTest::mouseClick(list->IconView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rect.center());
    } else {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
}

// The controls of the wizard's shown page: the pages share some control ids.
DialogScript Page(DialogScript& wizard) {
    // The active page is looked up at the moment of the call, so the result goes stale once Next
    // or Back changes the page. Call this again for each action on a control whose id occurs on
    // more than one page, such as IDC_WIZARD_ADD.
    return DialogScript(*static_cast<CPropertySheet&>(wizard.Dialog()).GetActivePage());
}

// Reads a list as the operator sees it, one string per row with the columns joined by "|". By
// default just the first column is read, and an empty list gives an empty vector.
std::vector<std::string> Rows(DialogScript& script, int id, int columns = 1) {
    auto* list = static_cast<CListCtrl*>(script.Control(id));
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i) {
        std::string row;
        // A separator is put before every column but the first, even when the cell is blank, so a
        // row with two blank cells after the user type reads "普通用户||".
        for (int c = 0; c < columns; ++c) row += (c ? "|" : "") + list->GetItemText(i, c);
        rows.push_back(row);
    }
    return rows;
}

// The control must be a check box, since the cast is not verified.
bool Checked(DialogScript& script, int id) {
    return static_cast<QCheckBox*>(script.Control(id))->isChecked();
}

std::string ComboText(DialogScript& script, int id) {
    return static_cast<CComboBox*>(script.Control(id))->currentText().toStdString();
}

// The operator's view of the wizard's buttons: shown ones, capitalised when enabled.
std::string Buttons(DialogScript& script) {
    // Example: "back Next" means that Back is shown but greyed, Next can be clicked and Finish is
    // hidden. The order is fixed by the table, not by the layout on screen.
    std::string shown;
    const std::pair<UINT, std::string> buttons[] = {
        {ID_WIZBACK, "back"}, {ID_WIZNEXT, "next"}, {ID_WIZFINISH, "finish"}};
    for (const auto& [id, word] : buttons) {
        if (!script.IsShown(static_cast<int>(id))) continue;
        std::string w = word;
        // Raises the first letter by ASCII arithmetic, which holds because each word in the table
        // starts with a lower-case letter.
        if (script.IsEnabled(static_cast<int>(id))) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        shown += (shown.empty() ? "" : " ") + w;
    }
    return shown;
}

// Opens in binary so that the CRLF line ends are compared as they stand in the file. A file that
// can't be opened gives an empty string, which a comparison with expected content then reports.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Fixture for tests that need a whole server context. Each test gets its own folder, a fixed clock
// and no price.cfg; the inherited driver answers the modal dialogs and message boxes that the code
// under test opens.
class PriceWindows : public ui_testing::UiTest {
protected:
    // The price file is removed before the context loads, so the context starts without one and
    // each test decides what the file holds. Anything a test saves later was not seen by this
    // Load.
    void SetUp() override {
        // The title matters to the tests: notices without a caption of their own are expected to
        // show it.
        ui::SetProgramTitle("Nestiva4 服务版");
        std::filesystem::remove(folder.PathOf("price.cfg"));
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    std::string PricePath() const { return folder.PathOf("price.cfg"); }
    // Gives the texts of the message boxes so far in the order they appeared, so that one
    // comparison checks their number, order and wording.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // Runs the page in a bare sheet; the script acts on the sheet, whose page is shown.
    int RunPage(CChargeSettingPage& page, std::function<void(DialogScript&)> script) {
        // The page belongs to the caller and outlives the sheet, so a test can still look at
        // page.Setting() after the sheet has closed, even after Cancel.
        CPropertySheet sheet("系统设置");
        sheet.AddPage(&page);
        // The script has to be queued before DoModal, which blocks until the sheet is closed. It
        // has finished when RunPage returns, so it may capture the test's locals by reference.
        driver.OnNextDialog(std::move(script));
        return static_cast<int>(sheet.DoModal());
    }

    // The order of these three members matters, as members are built in the order of declaration
    // and destroyed in reverse. The clock is fixed before the context exists, and the folder must
    // be there first because the context is given its path.
    timekeeping::ClockGuard clock{FixedStart()};
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
};

// The default file, as the page writes it on a missing price.cfg.
const char kDefaultPriceFile[] =
    "[General]\r\nGeneral=050004000000000009\r\nAdvance=4\r\n"
    "\r\n[SchemeCount]\r\nSchemeCount=2\r\n"
    "\r\n[Scheme0]\r\n"
    "General=CAB9D3C3BBA5C1AACDF8B7BDB0B8000000000000000000000000000000000000409C000000000000"
    "204E000000000000F04902000000000003000000000000000D\r\n"
    "MatchItemCount=1\r\nMatchItem0=0000C6D5CDA8D3C3BBA70000000000000000000002000A\r\n"
    "TmSectionDiscountCount=2\r\n"
    "TmSectionDiscount0=7F0000001700070050000000ED\r\n"
    "TmSectionDiscount1=7F00000007000C003C000000CE\r\n"
    "TmSumDiscountCount=2\r\nTmSumDiscount0=B400680150006D\r\nTmSumDiscount1=6801A0053C004A\r\n"
    "\r\n[Scheme1]\r\n"
    "General=CAB9D3C3BED6D3F2CDF8B7BDB0B8000000000000000000000000000000000000307500000000000010"
    "27000000000000A086010000000000030000000000000019\r\n"
    "MatchItemCount=1\r\nMatchItem0=0000C6D5CDA8D3C3BBA700000000000000000000010009\r\n"
    "TmSectionDiscountCount=2\r\n"
    "TmSectionDiscount0=7F0000001700070050000000ED\r\n"
    "TmSectionDiscount1=7F00000007000C003C000000CE\r\n"
    "TmSumDiscountCount=2\r\nTmSumDiscount0=B400680150006D\r\nTmSumDiscount1=6801A0053C004A\r\n";

// The script copies what the controls show into locals, and the checks come after the sheet has
// closed. Only the first scheme's details are compared through the controls; the comparison of the
// file covers the second as well.
TEST_F(PriceWindows, OnAMissingFileThePageShowsTheDefaultSchemesAndWritesThemAtOnce) {
    CChargeSettingPage page(context);
    std::string units, advance, carry, nightBegin, caption, group, name, price, minCharge, night;
    std::vector<std::string> schemes, matches, sections, sums;
    std::vector<std::string> carryTexts;
    bool sumNight = false, sumSection = false, monday = false;
    std::string begin, end, rate;
    RunPage(page, [&](DialogScript& script) {
        units = ComboText(script, IDC_PRECISION_DEGREE);
        advance = ComboText(script, IDC_ADVANCE);
        carry = ComboText(script, IDC_CARRY_AMOUNT);
        auto* carryCombo = static_cast<CComboBox*>(script.Control(IDC_CARRY_AMOUNT));
        // All the carry texts are collected to pin the list itself: nine entries starting at 1, so
        // the index of an entry is its carry amount less one.
        for (int i = 0; i < carryCombo->GetCount(); ++i)
            carryTexts.push_back(carryCombo->GetLBText(i));
        nightBegin = script.Text(IDC_NIGHT_BEGIN) + "-" + script.Text(IDC_NIGHT_END);
        schemes = Rows(script, IDC_SCHEME_LIST);
        // The three columns are user type, machine type and use mode, in that order.
        matches = Rows(script, IDC_MATCH_LIST, 3);
        sections = Rows(script, IDC_SECTION_LIST);
        sums = Rows(script, IDC_SUM_LIST);
        caption = script.Text(IDC_MATCH_CAPTION);
        group = static_cast<QGroupBox*>(script.Control(IDC_DETAILS_GROUP))->title().toStdString();
        name = script.Text(IDC_SCHEME_NAME);
        price = script.Text(IDC_UNIT_PRICE);
        minCharge = script.Text(IDC_MIN_CHARGE);
        night = script.Text(IDC_NIGHT_CHARGE);
        sumNight = Checked(script, IDC_SUM_NIGHT);
        sumSection = Checked(script, IDC_SUM_SECTION);
        monday = Checked(script, IDC_MONDAY);
        begin = script.Text(IDC_PAGE_BEGIN_TM);
        end = script.Text(IDC_PAGE_END_TM);
        rate = script.Text(IDC_PAGE_SECTION_RATE);
        // Gives the picture a fixed size. Nothing is checked against the saved image.
        script.Dialog().Dialog()->resize(1000, 620);
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/price-page.png");
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(units, "元");
    EXPECT_EQ(advance, "元");
    EXPECT_EQ(carry, "满5进位");
    EXPECT_EQ(carryTexts.size(), 9u);
    EXPECT_EQ(carryTexts.front(), "满1进位");
    EXPECT_EQ(nightBegin, "0-0");
    EXPECT_EQ(schemes, (std::vector<std::string>{"使用互联网方案", "使用局域网方案"}));
    EXPECT_EQ(matches, std::vector<std::string>{"普通用户|普通机型|互联网"});
    EXPECT_EQ(sections, (std::vector<std::string>{"80%设置项", "60%设置项"}));
    EXPECT_EQ(sums, (std::vector<std::string>{"80%设置项", "60%设置项"}));
    EXPECT_EQ(caption, "“使用互联网方案”匹配条件：");
    EXPECT_EQ(group, "“使用互联网方案”详细设置");
    EXPECT_EQ(name, "使用互联网方案");
    // The boxes show whole yuan, while a CY holds ten-thousandths: the 4 shown here corresponds to
    // a CY of 40000.
    EXPECT_EQ(price + " " + minCharge + " " + night, "4 2 15");
    EXPECT_TRUE(sumNight && sumSection && monday);
    // The first discount item runs over midnight, from 23 to 7, so a begin hour greater than the
    // end hour is a valid item.
    EXPECT_EQ(begin + "-" + end + " " + rate, "23-7 80");
    // Cancel keeps the defaults written.
    EXPECT_EQ(Bytes(PricePath()), kDefaultPriceFile);
}

// Starts from a file with one scheme and odd values, to show that the page displays what is stored
// and leaves the scheme count at one.
TEST_F(PriceWindows, TheStoredUnitsCarryAndNightAreShownAndNoDefaultsAdded) {
    CPriceSetting stored(PricePath(), {});
    // The fields are carry amount, precision, night begin and night end. Precision 2 is shown as 分
    // and carry 3 as 满3进位, which gives "分 5角 满3进位 22-8" together with the Advance of 1 below.
    stored.General = {3, 2, 22, 8};
    stored.Advance = 1;
    auto scheme = std::make_unique<CSchemeSetting>();
    scheme->General = {"包间", CY{80000}, CY{20000}, CY{300000}, 0};
    scheme->AddMatchItem({7, "普通用户", 5});  // a machine type and a use mode without names
    stored.AddScheme(std::move(scheme));
    // This save comes after the context was loaded in SetUp, so the page can show these values
    // only by reading the file itself.
    stored.SavePriceGeneral();
    CChargeSettingPage page(context);
    std::string shown;
    std::vector<std::string> matches;
    bool discountsOff = false;
    RunPage(page, [&](DialogScript& script) {
        shown = ComboText(script, IDC_PRECISION_DEGREE) + " " + ComboText(script, IDC_ADVANCE) +
                " " + ComboText(script, IDC_CARRY_AMOUNT) + " " + script.Text(IDC_NIGHT_BEGIN) +
                "-" + script.Text(IDC_NIGHT_END);
        matches = Rows(script, IDC_MATCH_LIST, 3);
        // The stored scheme has no discount items, so there is nothing for the detail fields to
        // edit and they are greyed. The add button must stay enabled, or the first item could
        // never be made.
        discountsOff = !script.IsEnabled(IDC_PAGE_BEGIN_TM) &&
                       !script.IsEnabled(IDC_PAGE_MIN_TIME) && script.IsEnabled(IDC_ADD_SECTION);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(shown, "分 5角 满3进位 22-8");
    EXPECT_EQ(matches, std::vector<std::string>{"普通用户||"});
    EXPECT_TRUE(discountsOff);
    EXPECT_EQ(page.Setting().SchemeCount(), 1);
}

// Edits fields of both schemes in one session and saves with OK. It covers the selections in the
// combo boxes, refused entries and a change of scheme between edits, then reads the file back
// through a second CPriceSetting.
TEST_F(PriceWindows, InPlaceEditsAreTakenOnlyWhenThePageValidatesAndSavedByOk) {
    CChargeSettingPage page(context);
    EXPECT_EQ(RunPage(page,
                      [&](DialogScript& script) {
                          // The combo index is one less than the stored value: index 1 is saved as
                          // precision 2, and index 0 of the next box as Advance 1.
                          script.SelectIndex(IDC_PRECISION_DEGREE, 1);  // 分
                          script.SelectIndex(IDC_ADVANCE, 0);           // 5角
                          script.Retype(IDC_NIGHT_BEGIN, "22");
                          script.Retype(IDC_NIGHT_END, "8");
                          script.Retype(IDC_UNIT_PRICE, "5");
                          // Not a number: the notice, and the rate keeps 80.
                          driver.AnswerMessageBox(IDOK);
                          script.Retype(IDC_PAGE_SECTION_RATE, "x");
                          // A good entry after the refused one must be taken: 90 is the rate
                          // expected in the file.
                          script.Retype(IDC_PAGE_SECTION_RATE, "90");
                          // An hour out of range is refused while typed.
                          driver.AnswerMessageBox(IDOK);
                          script.Retype(IDC_PAGE_MAX_TIME, "9000");
                          script.Retype(IDC_PAGE_MAX_TIME, "400");
                          script.Click(IDC_MONDAY);
                          // Moves to the second scheme while the first has unsaved edits. The
                          // checks below expect those edits in scheme 0, so the change of row must
                          // not lose them or carry them over.
                          ClickRow(script, IDC_SCHEME_LIST, 1);
                          // Both sum flags start out ticked. Clearing the night one takes the
                          // stored flag from 3 to 2, so night has the value 1 and section the
                          // value 2.
                          script.Click(IDC_SUM_NIGHT);
                          script.Click(IDOK);
                      }),
              IDOK);
    // Exactly two notices are expected, so the corrected entries and the final OK raise none.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"请输入一个整数。",
                                                 "请输入一个在 0 和 8640 之间的整数。"}));
    // A fresh object has to load the file, which proves that the values reached the disk and not
    // just the page's memory.
    CPriceSetting saved(PricePath(), {});
    saved.LoadPriceGeneral();
    EXPECT_EQ(saved.General.PrecisionDegree, 2);
    EXPECT_EQ(saved.Advance, 1);
    EXPECT_EQ(saved.General.NightBegin, 22);
    EXPECT_EQ(saved.General.NightEnd, 8);
    ASSERT_EQ(saved.SchemeCount(), 2);
    // 5 yuan in ten-thousandths is 50000.
    EXPECT_EQ(saved.Scheme(0)->General.UnitPrice.int64, 50000);
    EXPECT_EQ(saved.Scheme(0)->TmSectionDiscounts[0].DiscountRate, 90);
    // The days are a bit mask, 127 for the whole week, and Monday is the bit of value 2. Unticking
    // it leaves 125.
    EXPECT_EQ(saved.Scheme(0)->TmSectionDiscounts[0].WeekDay, 127 & ~2);
    EXPECT_EQ(saved.Scheme(0)->TmSumDiscounts[0].MaxTime, 400);
    EXPECT_EQ(saved.Scheme(1)->General.TmSumDiscountFlag, 2);
    // The running standard took the saved file.
    EXPECT_EQ(context.PriceStandard.GetPrecisionDegree(), 2);
}

// Follows the Apply button through a change and a save, then makes a second change that Cancel
// must drop. The saved file and the running standard must both hold the applied value.
TEST_F(PriceWindows, ApplyWhileThePageIsShownSavesAndReloads) {
    CChargeSettingPage page(context);
    bool applyBefore = true, applyAfterChange = false, applyAfterApply = true;
    RunPage(page, [&](DialogScript& script) {
        // Read before anything is touched, although the page has by then already written the
        // default file.
        applyBefore = script.IsEnabled(ID_APPLY_NOW);
        script.SelectIndex(IDC_CARRY_AMOUNT, 2);  // 满3进位
        applyAfterChange = script.IsEnabled(ID_APPLY_NOW);
        script.Click(ID_APPLY_NOW);
        applyAfterApply = script.IsEnabled(ID_APPLY_NOW);
        // Index 7 would be saved as carry 8, so finding 3 in the file afterwards shows that Cancel
        // did not write this change.
        script.SelectIndex(IDC_CARRY_AMOUNT, 7);  // dropped by Cancel
        script.Click(IDCANCEL);
    });
    EXPECT_FALSE(applyBefore);  // adding the default schemes marks nothing
    EXPECT_TRUE(applyAfterChange);
    EXPECT_FALSE(applyAfterApply);
    CPriceSetting saved(PricePath(), {});
    saved.LoadPriceGeneral();
    EXPECT_EQ(saved.General.CarryAmount, 3);
    EXPECT_EQ(context.PriceStandard.GetCarryAmount(), 3);
}

// Walks the remove buttons through their confirmations and refusals, then removes both schemes.
// The answers are queued in the order the boxes appear, so a step added or moved here shifts the
// expected list of texts below.
TEST_F(PriceWindows, RemovingAndTheRefusals) {
    CChargeSettingPage page(context);
    bool detailsOff = false;
    RunPage(page, [&](DialogScript& script) {
        // The last condition: No keeps it, Yes removes it.
        ClickRow(script, IDC_MATCH_LIST, 0);
        // The answer is queued before the click, because the click itself opens the box and waits
        // for it.
        driver.AnswerMessageBox(IDNO);
        script.Click(IDC_REMOVE_MATCH);
        driver.AnswerMessageBox(IDYES);
        script.Click(IDC_REMOVE_MATCH);
        driver.AnswerMessageBox(IDOK);
        // The list is empty by now, so there is no selected row and the page asks for a selection
        // instead of a confirmation.
        script.Click(IDC_REMOVE_MATCH);
        // Every condition of the default lists is covered by the other scheme or free: "+" offers.
        driver.OnNextDialog([](DialogScript& add) {
            static_cast<CListCtrl*>(add.Control(IDC_ADD_ITEM_LIST))->SetCheck(0);
            add.Click(IDOK);
        });
        script.Click(IDC_ADD_MATCH);
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_ADD_MATCH);  // now all are used
        // A scheme shown but no row selected.
        static_cast<CListCtrl*>(script.Control(IDC_SCHEME_LIST))->SetItemState(0, 0, LVIS_SELECTED);
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_REMOVE_SCHEME);
        // Removing both schemes.
        ClickRow(script, IDC_SCHEME_LIST, 0);
        // Removing a whole scheme asks nothing, which is why the list of texts has no entry for
        // it. The remaining scheme then moves up to row 0, so the next click uses the same row
        // again.
        script.Click(IDC_REMOVE_SCHEME);
        ClickRow(script, IDC_SCHEME_LIST, 0);
        script.Click(IDC_REMOVE_SCHEME);
        // Without a scheme there is nothing to edit or remove, but the wizard stays available as
        // the way to create one.
        detailsOff = !script.IsEnabled(IDC_UNIT_PRICE) && !script.IsEnabled(IDC_ADD_MATCH) &&
                     !script.IsEnabled(IDC_PAGE_BEGIN_TM) && !script.IsEnabled(IDC_REMOVE_SCHEME) &&
                     script.IsEnabled(IDC_ADD_WIZARD);
        script.Click(IDOK);
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "价格方案没有匹配条件没有意义，是否真的删除最后一个匹配条件？",
                           "价格方案没有匹配条件没有意义，是否真的删除最后一个匹配条件？",
                           "请先选择想要删除的项目！", "所有的匹配条件都已经被使用，无法添加！",
                           "请先选择想要删除的方案！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    // The confirmations carry their own caption and icon, while this refusal falls back to the
    // program title set in SetUp.
    EXPECT_EQ(driver.MessageBoxes()[2].caption, "Nestiva4 服务版");
    EXPECT_TRUE(detailsOff);
    EXPECT_EQ(GetPrivateProfileInt("SchemeCount", "SchemeCount", -1, PricePath().c_str()), 0);
    // Saving writes a count of 0 but leaves the old scheme sections in the file. A reader must go
    // by the count and not by the sections it finds.
    EXPECT_NE(GetPrivateProfileString("Scheme1", "General", "", 200, PricePath().c_str()), "");
}

// A new item passes two checks: the add dialog looks at its own fields, then the page compares the
// item with the scheme's present ones. Both conflicts here pass the first check and fail the
// second.
TEST_F(PriceWindows, DiscountItemsAreAddedThroughTheirDialogsAndRefusedOnConflict) {
    CChargeSettingPage page(context);
    std::vector<std::string> sections;
    RunPage(page, [&](DialogScript& script) {
        // Monday 0-3 lies in the night item's hours of Sunday night.
        driver.OnNextDialog([](DialogScript& add) {
            // The dialog opens with the whole week ticked, so clicking these six days off leaves
            // just Monday.
            for (int id :
                 {IDC_SUNDAY, IDC_TUESDAY, IDC_WEDNESDAY, IDC_THURSDAY, IDC_FRIDAY, IDC_SATURDAY})
                add.Click(id);
            add.Retype(IDC_BEGIN_TM, "0");
            add.Retype(IDC_END_TM, "3");
            add.Click(IDOK);
        });
        // This answer is for the page's conflict notice, which appears after the add dialog has
        // closed with OK.
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_ADD_SECTION);
        driver.OnNextDialog([](DialogScript& add) {
            add.Retype(IDC_BEGIN_TM, "12");
            add.Retype(IDC_END_TM, "18");
            // A rate above 100 is allowed for a period, so an item can raise the price as well as
            // lower it.
            add.Retype(IDC_SECTION_RATE, "120");
            add.Click(IDOK);
        });
        script.Click(IDC_ADD_SECTION);
        sections = Rows(script, IDC_SECTION_LIST);
        driver.OnNextDialog([](DialogScript& add) {
            add.Retype(IDC_MIN_TIME, "100");
            add.Retype(IDC_MAX_TIME, "200");
            add.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_ADD_SUM);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{"新添加项目和已有项目存在冲突！",
                                                 "新添加项目和已有项目存在冲突！"}));
    // The refused Monday item is missing, and the accepted one stands last.
    EXPECT_EQ(sections, (std::vector<std::string>{"80%设置项", "60%设置项", "120%设置项"}));
    ASSERT_EQ(page.Setting().Scheme(0)->TmSectionDiscounts.size(), 3u);
    const TmSectionDiscount& added = page.Setting().Scheme(0)->TmSectionDiscounts[2];
    // No day was clicked in the second dialog, so the item keeps the full week it opened with.
    EXPECT_EQ(added.WeekDay, 127);
    // The page makes the item just added the current one.
    EXPECT_EQ(page.CurrentTmSection(), 2);
}

// Runs both discount dialogs on their own, without a page or a server context, through their
// limits and the rules between their two times.
TEST(AddItemDialogs, RangesAndRefusals) {
    ui_testing::ScriptedModalDriver driver;
    // One run of a dialog. A null field is left as the dialog opens it, and the empty message
    // stands for a run without a notice.
    struct Case {
        bool section;  // else the cumulative dialog
        const char *first, *second, *rate;
        int result;
        const char* message;  // empty: none
    };
    // The limits are tried from both sides where it matters: a period rate of 500 passes and 501
    // is refused. A period may run from 23 to 7 but not between equal hours, while a cumulative
    // item needs an upper time strictly above the lower.
    const Case cases[] = {
        {true, nullptr, nullptr, nullptr, IDCANCEL, "开始时间和结束时间不能相等！"},
        {true, "23", "7", nullptr, IDOK, ""},
        {true, "1", "2", "500", IDOK, ""},
        {true, "1", "2", "501", IDCANCEL, "请输入一个在 0 和 500 之间的整数。"},
        {true, "24", "2", nullptr, IDCANCEL, "请输入一个在 0 和 23 之间的整数。"},
        {false, nullptr, nullptr, nullptr, IDCANCEL, "“时间上限”必须大于“时间下限”"},
        {false, "360", "1440", nullptr, IDOK, ""},
        {false, "1440", "360", nullptr, IDCANCEL, "“时间上限”必须大于“时间下限”"},
        {false, "0", "8640", "101", IDCANCEL, "请输入一个在 0 和 100 之间的整数。"},
        {false, "0", "8641", nullptr, IDCANCEL, "请输入一个在 0 和 8640 之间的整数。"},
    };
    for (const Case& c : cases) {
        // Clears the driver between cases, so that the count of message boxes below belongs to
        // this case alone.
        driver.Clear();
        int spinTop = 0;
        const int first = c.section ? IDC_BEGIN_TM : IDC_MIN_TIME;
        const int second = c.section ? IDC_END_TM : IDC_MAX_TIME;
        const int rate = c.section ? IDC_SECTION_RATE : IDC_SUM_RATE;
        if (*c.message) driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](DialogScript& script) {
            int lower = 0;
            // The spin button has to be read while the dialog is open. Its upper end is 100 in
            // both dialogs, although typing may take the period rate up to 500.
            static_cast<CSpinButtonCtrl*>(script.Control(IDC_SPIN_RATE))->GetRange(lower, spinTop);
            if (c.first) script.Retype(first, c.first);
            if (c.second) script.Retype(second, c.second);
            if (c.rate) script.Retype(rate, c.rate);
            // On a refusal the dialog stays open and the script has nothing more to do. The run
            // then ends with IDCANCEL, which is the result the refused cases expect.
            script.Click(IDOK);
        });
        CAddTmSectionDiscountDlg section;
        CAddTmSumDiscountDlg sum;
        // Both dialogs are constructed for each case but just one is run. The cast gives the two
        // branches the common base type, so that the reference binds to the dialog itself.
        CDialog& dialog = c.section ? static_cast<CDialog&>(section) : sum;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.first;
        EXPECT_EQ(spinTop, 100);
        // This must stop the test on a wrong count, since the next check reads the first message
        // box.
        ASSERT_EQ(driver.MessageBoxes().size(), *c.message ? 1u : 0u) << c.first;
        if (*c.message) {
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
        }
        if (c.section && c.result == IDOK) {
            EXPECT_EQ(section.Item().WeekDay, 127);
        }
    }
}

// The dialog works on the caller's vector: it is offered five candidates, and after OK the vector
// holds the chosen ones.
TEST_F(PriceWindows, TheMatchDialogKeepsTheCheckedCandidatesInOrder) {
    std::vector<MatchItem> candidates;
    // The machine type equals the row number, so the result tells which rows were kept.
    for (std::int16_t i = 0; i < 5; ++i) candidates.push_back({i, "普通用户", 1});
    driver.OnNextDialog([](DialogScript& script) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_ADD_ITEM_LIST));
        // Row 3 is ticked before row 1 on purpose. The result must be 1, 3, the order of the list
        // and not of the clicks.
        list->SetCheck(3);
        list->SetCheck(1);
        script.Click(IDOK);
    });
    CAddMatchItemDlg dialog(candidates, context);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].MachineType, 1);
    EXPECT_EQ(candidates[1].MachineType, 3);
}

// --- the wizard ---

class PriceWizard : public PriceWindows {
protected:
    // The base set-up comes first because it loads the context. The second user type is written to
    // the configuration afterwards, yet the wizard is expected to offer it.
    void SetUp() override {
        PriceWindows::SetUp();
        // Two user types and one machine type: four conditions, two covered by the defaults.
        const std::string path = folder.CfgPath();
        const char* cfg = path.c_str();
        // A count of 2 with only UserType1 written here leaves entry 0, the ordinary user, as it
        // was. Two user types, one machine type and two use modes make the four conditions.
        WritePrivateProfileString("UserType", "Count", "2", cfg);
        const auto member = UserTypeItem{"会员"}.Encode();
        WritePrivateProfileStruct("UserType", "UserType1", member.data(), member.size(), cfg);
    }
};

// Goes through the four pages in one run, provoking a refusal on each, and finishes. The button
// states are noted along the way, and the finished scheme is then checked in the page's memory.
TEST_F(PriceWizard, ButtonsRefusalsAndFinishAppendTheScheme) {
    CChargeSettingPage page(context);
    std::vector<std::string> buttons, candidates, schemesAfter;
    RunPage(page, [&](DialogScript& script) {
        // Scripts nest: the sheet's script queues the wizard's, and the wizard's queues one for
        // each add dialog. Each is queued just before the click that opens its dialog.
        driver.OnNextDialog([&](DialogScript& wizard) {
            buttons.push_back(Buttons(wizard));
            candidates = Rows(wizard, IDC_WIZARD_CONDITIONS, 3);
            driver.AnswerMessageBox(IDOK);
            wizard.Click(ID_WIZNEXT);  // nothing checked
            auto* list = static_cast<CListCtrl*>(wizard.Control(IDC_WIZARD_CONDITIONS));
            list->SetCheck(0);
            list->SetCheck(1);
            wizard.Click(ID_WIZNEXT);
            // Back is still greyed on page 2, and on page 3 too while going forward. It becomes
            // available on page 4, and page 3 has it enabled when reached from there.
            buttons.push_back(Buttons(wizard));
            ui::SaveWindowPng(wizard.Dialog().Dialog(), OutputFolder() + "/price-wizard.png");
            driver.AnswerMessageBox(IDOK);
            wizard.Click(ID_WIZNEXT);  // no name
            wizard.Type(IDC_WIZARD_NAME, "会员方案");
            wizard.Retype(IDC_WIZARD_UNIT_PRICE, "3.5");
            wizard.Click(ID_WIZNEXT);
            buttons.push_back(Buttons(wizard));
            driver.OnNextDialog([](DialogScript& add) {
                add.Retype(IDC_BEGIN_TM, "10");
                add.Retype(IDC_END_TM, "14");
                add.Click(IDOK);
            });
            Page(wizard).Click(IDC_WIZARD_ADD);
            driver.OnNextDialog([](DialogScript& add) {
                add.Click(IDC_MONDAY);  // Monday off; all others 8-12 overlap 10-14
                add.Retype(IDC_BEGIN_TM, "8");
                add.Retype(IDC_END_TM, "12");
                add.Click(IDOK);
            });
            driver.AnswerMessageBox(IDOK);
            // The item has the same hours 10 to 12 as the first on six days, so it is refused and
            // the page keeps one item.
            Page(wizard).Click(IDC_WIZARD_ADD);
            driver.AnswerMessageBox(IDOK);
            // An added item is left selected, so the selection is cleared first to reach the
            // refusal of the remove button.
            static_cast<CListCtrl*>(Page(wizard).Control(IDC_WIZARD_ITEMS))
                ->SetItemState(0, 0, LVIS_SELECTED);
            Page(wizard).Click(IDC_WIZARD_REMOVE);  // none selected
            wizard.Click(ID_WIZNEXT);
            buttons.push_back(Buttons(wizard));
            wizard.Click(ID_WIZBACK);
            buttons.push_back(Buttons(wizard));
            wizard.Click(ID_WIZNEXT);
            buttons.push_back(Buttons(wizard));
            driver.OnNextDialog([](DialogScript& add) {
                // The add dialog takes times up to 8640, so 3000 passes there. The wizard page has
                // a narrower range, up to 1440, and complains when it is left.
                add.Retype(IDC_MIN_TIME, "60");
                add.Retype(IDC_MAX_TIME, "3000");
                add.Click(IDOK);
            });
            Page(wizard).Click(IDC_WIZARD_ADD);
            driver.AnswerMessageBox(IDOK);
            wizard.Click(ID_WIZBACK);  // 3000 is beyond the page's range
            // The same buttons as before the click show that the refused Back stayed on page 4.
            buttons.push_back(Buttons(wizard));
            // One click gives a stored flag of 2, so a new scheme starts with neither sum flag set
            // and this one adds the section flag.
            Page(wizard).Click(IDC_WIZARD_SUM_SECTION);
            wizard.Click(ID_WIZFINISH);
        });
        script.Click(IDC_ADD_WIZARD);
        schemesAfter = Rows(script, IDC_SCHEME_LIST);
        script.Click(IDCANCEL);
    });
    // Both rows are for the new user type, because the default schemes already cover the ordinary
    // user in both use modes.
    EXPECT_EQ(candidates,
              (std::vector<std::string>{"会员|普通机型|局域网", "会员|普通机型|互联网"}));
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"back Next", "back Next", "back Next", "Back Finish",
                                        "Back Next", "Back Finish", "Back Finish"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "至少必须选择一个匹配条件！", "必须指定价格方案的名字！",
                           "新添加项目和已有项目存在冲突！", "请先选择想要删除的项目！",
                           "请输入一个在 0 和 1440 之间的整数。"}));
    EXPECT_EQ(schemesAfter,
              (std::vector<std::string>{"使用互联网方案", "使用局域网方案", "会员方案"}));
    ASSERT_EQ(page.Setting().SchemeCount(), 3);
    const CSchemeSetting& added = *page.Setting().Scheme(2);
    EXPECT_EQ(added.MatchItems.size(), 2u);
    EXPECT_EQ(added.General.UnitPrice.int64, 35000);
    // Only the unit price was typed. The minimum of 1 yuan and the night charge of 15 yuan are
    // what the wizard proposes.
    EXPECT_EQ(added.General.MinCharge.int64, 10000);
    EXPECT_EQ(added.General.NightMaxCharge.int64, 150000);
    EXPECT_EQ(added.General.TmSumDiscountFlag, 2);
    EXPECT_EQ(added.TmSectionDiscounts.size(), 1u);
    EXPECT_EQ(added.TmSumDiscounts.size(), 1u);
    // The finished scheme becomes the current one on the page.
    EXPECT_EQ(page.CurrentScheme(), 2);
}

// Covers going back to page 1 and choosing again, cancelling, and opening the wizard when no
// condition is free. The scheme count must stay at the two defaults throughout.
TEST_F(PriceWizard, ASecondNextOnPageOneReplacesTheChoiceAndCancelChangesNothing) {
    CChargeSettingPage page(context);
    std::vector<std::string> rowsAgain;
    std::size_t itemsAfterSecondNext = 0;
    RunPage(page, [&](DialogScript& script) {
        driver.OnNextDialog([&](DialogScript& wizard) {
            auto* list = static_cast<CListCtrl*>(wizard.Control(IDC_WIZARD_CONDITIONS));
            list->SetCheck(0);
            list->SetCheck(1);
            wizard.Click(ID_WIZNEXT);
            wizard.Type(IDC_WIZARD_NAME, "会员方案");
            wizard.Click(ID_WIZNEXT);
            wizard.Click(ID_WIZNEXT);
            // Page 1 again: back from page 4 through pages 3 and 2.
            for (int i = 0; i < 3; ++i) wizard.Click(ID_WIZBACK);
            // Both conditions are still offered, so those chosen for the unfinished scheme do not
            // count as used within the same wizard.
            rowsAgain = Rows(wizard, IDC_WIZARD_CONDITIONS, 3);
            list->SetCheck(0, FALSE);
            wizard.Click(ID_WIZNEXT);
            auto& sheet = static_cast<CPriceSchemeWizardSheet&>(wizard.Dialog());
            // Must be read before Cancel, while the sheet still exists. A choice that was added to
            // the first would give 3 items here; replacing it gives 1.
            itemsAfterSecondNext = sheet.m_pScheme->MatchItems.size();
            wizard.Click(IDCANCEL);
        });
        script.Click(IDC_ADD_WIZARD);
        // With every condition covered, the wizard can only be cancelled.
        driver.OnNextDialog([](DialogScript& add) {
            auto* list = static_cast<CListCtrl*>(add.Control(IDC_ADD_ITEM_LIST));
            list->SetCheck(0);
            list->SetCheck(1);
            add.Click(IDOK);
        });
        // Puts the two free conditions into the current scheme, which leaves none for the wizard
        // started next.
        script.Click(IDC_ADD_MATCH);
        driver.OnNextDialog([&](DialogScript& wizard) {
            rowsAgain.push_back(Buttons(wizard));
            // The click reports whether it could be made; on the greyed Finish button it can't,
            // hence "refused".
            rowsAgain.push_back(wizard.Click(ID_WIZFINISH) ? "finished" : "refused");
            wizard.Click(IDCANCEL);
        });
        // The wizard tells the operator itself that nothing is free, and this answers that notice.
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_ADD_WIZARD);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(rowsAgain, (std::vector<std::string>{"会员|普通机型|局域网", "会员|普通机型|互联网",
                                                   "back finish", "refused"}));
    EXPECT_EQ(itemsAfterSecondNext, 1u);
    EXPECT_EQ(page.Setting().SchemeCount(), 2);
    EXPECT_EQ(Texts().back(), "所有的匹配条件都已经被使用，本价格方案无效！");
}

// --- the price test ---

class PriceTest : public PriceWindows {
protected:
    // Writes the price file that the test dialog charges by. The base set-up must run first, since
    // it deletes price.cfg.
    void SetUp() override {
        PriceWindows::SetUp();
        const std::string path = folder.CfgPath();
        const char* cfg = path.c_str();
        WritePrivateProfileString("UserType", "Count", "2", cfg);
        const auto member = UserTypeItem{"会员"}.Encode();
        WritePrivateProfileStruct("UserType", "UserType1", member.data(), member.size(), cfg);
        // One scheme for both user types at 4 yuan; members rounded to the fen.
        CPriceSetting setting(context);
        // Loading comes before the changes below, or it would overwrite them.
        setting.LoadPriceGeneral();
        // Members are rounded by this setting, ordinary users by the general one. The same 3.33
        // yuan can therefore come out as two different charges.
        setting.Advance = 2;
        auto scheme = std::make_unique<CSchemeSetting>();
        scheme->General = {"网", CY{40000}, CY{10000}, CY{150000}, 0};
        scheme->AddMatchItem({0, "普通用户", 2});
        scheme->AddMatchItem({0, "会员", 2});
        setting.AddScheme(std::move(scheme));
        setting.SavePriceGeneral();
    }

    // Adds one use record through its dialog. Index 1 of the use mode is 互联网, the mode of the
    // scheme's two conditions, so the record finds a price. The times must be in the form the
    // dialog shows them, "2026-12-21 14:00:00".
    void AddRecord(DialogScript& script, const char* begin, const char* end) {
        driver.OnNextDialog([=](DialogScript& add) {
            add.SelectIndex(IDC_RECORD_USE_MODE, 1);
            add.Retype(IDC_RECORD_BEGIN, begin);
            add.Retype(IDC_RECORD_END, end);
            add.Click(IDOK);
        });
        script.Click(IDC_ADD_USE_RECORD);
    }
    // Counts the rows of user 000, the number under which the price test logs on its own user.
    long long Rows000(const char* table) {
        return folder.CountRows("Control.mdb", std::string(table) + " WHERE UserID = '000'");
    }
};

// Runs the test repeatedly with a real customer present and compares the charges shown. Afterwards
// no row of the test user may remain, and the customer's history must be as long as before.
TEST_F(PriceTest, ChargesByTheSavedFileWithEachClassRoundingAndLeavesNoTestRows) {
    // A customer at a machine: the test neither reads nor touches the customer's rows.
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    users.AddNormalUser("001", "普通用户", timekeeping::NowDate() - 0.5, 60, 1, CY{50000}, 2,
                        context.ConnControl.get());
    const auto customerRows = [&] {
        return folder.CountRows("Control.mdb", "CurTab_UseHistory WHERE UserID = '001'");
    };
    const long long customerHistory = customerRows();
    std::vector<std::string> results, records;
    std::string initialBegin;
    driver.OnNextDialog([&](DialogScript& script) {
        // The first add dialog is opened just to read its proposed begin time, which comes from
        // the fixed clock, and is then cancelled without adding a record.
        driver.OnNextDialog([&](DialogScript& add) {
            initialBegin = add.Text(IDC_RECORD_BEGIN);
            add.Click(IDCANCEL);
        });
        script.Click(IDC_ADD_USE_RECORD);
        AddRecord(script, "2026-12-21 14:00:00", "2026-12-21 14:50:00");
        records = Rows(script, IDC_USE_RECORDS, 4);
        auto* result = static_cast<CColorStatic*>(script.Control(IDC_TEST_RESULT));
        // The ordinary type is run twice to show that one run leaves nothing behind that changes
        // the next. 50 minutes at 4 yuan an hour are 3.33: ordinary users pay 3.00 and members
        // 3.33.
        for (int type : {0, 0, 1}) {
            script.SelectIndex(IDC_TEST_USER_TYPE, type);
            script.Click(IDC_RUN_TEST);
            results.push_back(result->GetText());
        }
        driver.AnswerMessageBox(IDOK);
        // With the selection cleared, the delete button must refuse and keep the record. The row
        // is selected again below for the real deletion.
        static_cast<CListCtrl*>(script.Control(IDC_USE_RECORDS))->SetItemState(0, 0, LVIS_SELECTED);
        script.Click(IDC_DELETE_USE_RECORD);
        static_cast<CListCtrl*>(script.Control(IDC_USE_RECORDS))
            ->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_DELETE_USE_RECORD);
        // Without records the charge is 0.00; the scheme's minimum of 1 yuan is not applied.
        script.Click(IDC_RUN_TEST);
        results.push_back(result->GetText());
        script.Click(IDCANCEL);
    });
    CPriceTestDlg dialog(context);
    dialog.DoModal();
    EXPECT_EQ(initialBegin, "2026-12-21 10:00:00");
    EXPECT_EQ(records,
              std::vector<std::string>{"普通机型|互联网|2026-12-21 14:00:00|2026-12-21 14:50:00"});
    EXPECT_EQ(results, (std::vector<std::string>{"￥3.00", "￥3.00", "￥3.33", "￥0.00"}));
    EXPECT_EQ(Texts(), std::vector<std::string>{"请选择想要删除的项目！"});
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
    EXPECT_EQ(Rows000("CurTab_UserProp"), 0);
    EXPECT_EQ(Rows000("CurTab_UseHistory"), 0);
    EXPECT_EQ(customerRows(), customerHistory);
    // Keeps the comparison above from passing on an empty history, where 0 would equal 0.
    EXPECT_GT(customerHistory, 0);
}

// Makes a database call fail in the middle of a test run. The dialog must show the error and still
// take its user out of the user table.
TEST_F(PriceTest, AFailedCallStillRemovesTheTestUserAndIsShown) {
    // The history table goes away under the running server: its Add fails.
    sqlite3* db = nullptr;
    // A second connection to the same file, separate from the one the context holds. SQLite opens
    // it whatever its extension says.
    ASSERT_EQ(sqlite3_open(folder.PathOf("Database/Control.mdb").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE CurTab_UseHistory RENAME TO Planted", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Closed before the dialog runs, so that this connection can't hold a lock on the file.
    sqlite3_close(db);
    driver.OnNextDialog([&](DialogScript& script) {
        AddRecord(script, "2026-12-21 14:00:00", "2026-12-21 14:50:00");
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_RUN_TEST);
        script.Click(IDCANCEL);
    });
    CPriceTestDlg dialog(context);
    dialog.DoModal();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    // Finding the prefix at position 0 means that the text starts with it. The rest is the error's
    // own wording and is left open.
    EXPECT_EQ(driver.MessageBoxes()[0].text.rfind("操作失败：", 0), 0u);
    // Only the user table is counted, as the history table no longer exists under its name.
    EXPECT_EQ(Rows000("CurTab_UserProp"), 0);
}

// The price test uses the number 000 for itself, so a real customer with that number would have
// rows mixed with its own and removed afterwards. The test must refuse before it writes or deletes
// anything.
TEST_F(PriceTest, IsRefusedWhileACustomerNumbered000IsLoggedOn) {
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    users.AddNormalUser("000", "普通用户", timekeeping::NowDate(), 60, 1, CY{50000}, 2,
                        context.ConnControl.get());
    // Both counts are taken after the logon and before the test, so that an unchanged count means
    // the customer's rows were left alone.
    const long long propRows = Rows000("CurTab_UserProp");
    const long long historyRows = Rows000("CurTab_UseHistory");
    driver.OnNextDialog([&](DialogScript& script) {
        AddRecord(script, "2026-12-21 14:00:00", "2026-12-21 14:50:00");
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_RUN_TEST);
        script.Click(IDCANCEL);
    });
    CPriceTestDlg dialog(context);
    dialog.DoModal();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "用户“000”正在使用，不能测试！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
    EXPECT_EQ(Rows000("CurTab_UserProp"), propRows);
    EXPECT_EQ(Rows000("CurTab_UseHistory"), historyRows);
    // Confirms that the customer really was in the table; otherwise the equal counts above would
    // prove nothing.
    EXPECT_EQ(propRows, 1);
}

}  // namespace
