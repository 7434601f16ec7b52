/*
 * Runs modal dialogs from scripts and checks what they accept, refuse, announce and store. DoModal
 * does not return until the dialog is closed, so a test first queues its script with
 * driver.OnNextDialog and its replies with driver.AnswerMessageBox. The script then runs while the
 * dialog is open, and locals captured by reference carry its findings out to the checks after
 * DoModal. A script that ends with the dialog still open makes DoModal return IDCANCEL, which
 * several tests rely on. The boxes that appeared are read back in order from
 * driver.MessageBoxes().
 */
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "sample_dialog.h"
#include "ui/data_exchange.h"
#include "ui/screenshot.h"
#include "ui/spin_button_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

class SampleDialogTest : public ui_testing::UiTest {
protected:
    // Boxes that name no caption of their own fall back to this title, so the caption checks below
    // depend on it.
    void SetUp() override { ui::SetProgramTitle("Corvala"); }
};

// The limit counts GBK bytes: one for an ASCII character, two for a Chinese one. A character that
// would cross the limit is left out whole, so four Chinese characters use 8 bytes and the ninth
// can still take an "a", but not half of a fifth character.
TEST_F(SampleDialogTest, TypingIntoTheNumberStopsAtNineGbkBytes) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"1234567890", "123456789"},  // the tenth byte is refused
        {"会员编号五", "会员编号"},   // 10 bytes: the fifth character does not fit
        {"会员编号a5", "会员编号a"},  // 8 + 1 bytes
        {"会员😀1", "会员1"},          // no GBK code: refused, the rest typed on
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case starts with an empty number, so nothing typed earlier
        // counts towards the limit.
        CSampleDlg dialog;
        std::string shown;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_NUMBER, c.typed);
            shown = script.Text(IDC_NUMBER);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.kept) << c.typed;
    }
}

// A remark without a byte limit of its own, as many of the programs' free-text fields are.
class CRemarkDlg : public CDialog {
public:
    static constexpr int IDC_REMARK = 1101;
    CRemarkDlg() : CDialog(0, nullptr) {
        // Both controls are children of the Qt dialog, which deletes them. The id set on the edit
        // is what DDX_Text finds it by.
        auto* remark = new QLineEdit(Dialog());
        ui::SetControlId(remark, IDC_REMARK);
        AttachButton(new QPushButton("确定", Dialog()), IDOK);
    }
    // Already in the edit when the dialog opens; typed text is added behind it.
    std::string m_strRemark = "老顾客";

protected:
    // Serves both directions: it fills the edit from the member when the dialog opens and stores
    // the edit in the member on OK.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_REMARK, m_strRemark); }
};

// The full-width comma has a GBK code and is kept, while the emoji has none and is dropped on
// typing. The text shown before OK therefore equals the text stored by it.
TEST_F(SampleDialogTest, AFieldWithoutALimitRefusesWhatItCannotStoreAsItIsTyped) {
    CRemarkDlg dialog;
    std::string shown;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(CRemarkDlg::IDC_REMARK, "，😀常来");
        shown = script.Text(CRemarkDlg::IDC_REMARK);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "老顾客，常来");
    EXPECT_EQ(dialog.m_strRemark, "老顾客，常来");
}

TEST_F(SampleDialogTest, ADialogIsWideEnoughForItsCaptionAlsoWhenTheCaptionGrows) {
    CRemarkDlg dialog;
    const std::string shortCaption = "备注";
    const std::string longCaption =
        "多人结帐：请依次刷卡或输入机器号，按回车键确认，已输入 1234567890";
    dialog.SetWindowText(shortCaption);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        QWidget* window = script.Dialog().Widget();
        // A window system applies a new size when it confirms it.
        const auto fits = [&](const std::string& caption) {
            // The width is read anew at each try, because the resize may arrive after
            // SetWindowText has returned.
            return script.WaitUntil([&] {
                return window->width() >= ui::CaptionWidth(QString::fromStdString(caption));
            });
        };
        EXPECT_TRUE(fits(shortCaption));
        // Proves that the dialog really has to grow; if it were already this wide, the check after
        // the longer caption would show nothing.
        EXPECT_LT(window->width(), ui::CaptionWidth(QString::fromStdString(longCaption)));
        script.Dialog().SetWindowText(longCaption);
        EXPECT_TRUE(fits(longCaption));
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SampleDialogTest, MinutesOutOfRangeGiveTheStandardNoticeAndTheDialogStaysOpen) {
    CSampleDlg dialog;
    bool openAfterNotice = false;
    bool focusOnMinutes = false;
    // Replies are used up in the order they are queued, so the range notice must come before the
    // question.
    driver.AnswerMessageBox(IDOK);   // the notice
    driver.AnswerMessageBox(IDYES);  // the question before saving
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(IDC_NUMBER, "会员A");
        // Retype replaces the minutes already in the field, where Type would add to them. 1441 is
        // one above the top of the range, and 1440 below is the highest value accepted.
        script.Retype(IDC_MINUTES, "1441");
        script.Click(IDOK);
        // Has to be read between the two clicks: the final IDOK alone would not show that the
        // first click was refused.
        openAfterNotice = script.IsOpen();
        focusOnMinutes = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_MINUTES);
        script.Retype(IDC_MINUTES, "1440");
        script.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterNotice);
    EXPECT_TRUE(focusOnMinutes);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    const auto& notice = driver.MessageBoxes()[0];
    EXPECT_EQ(notice.caption, "Corvala");
    EXPECT_EQ(notice.text, "请输入一个在 0 和 1440 之间的整数。");
    EXPECT_EQ(notice.icon, ui::MessageIcon::Exclamation);
    const auto& question = driver.MessageBoxes()[1];
    EXPECT_EQ(question.caption, "询问");
    EXPECT_EQ(question.text, "确定保存这些设置吗？");
    EXPECT_EQ(question.icon, ui::MessageIcon::Question);
    EXPECT_EQ(dialog.m_strNumber, "会员A");
    EXPECT_EQ(dialog.m_nMinutes, 1440);
}

TEST_F(SampleDialogTest, EachFailedFieldGivesItsNotice) {
    struct Case {
        const char* number;
        const char* minutes;
        const char* notice;
        const char* caption;
    };
    // Empty text and "12分" are no integers, while "-1" is one but lies below 0, hence the
    // different notice. The empty number fails with valid minutes and is reported under a caption
    // of its own.
    const Case cases[] = {
        {"8001", "", "请输入一个整数。", "Corvala"},
        {"8001", "12分", "请输入一个整数。", "Corvala"},
        {"8001", "-1", "请输入一个在 0 和 1440 之间的整数。", "Corvala"},
        {"", "10", "会员编号不能为空！", "错误"},
    };
    for (const Case& c : cases) {
        // The driver outlives each pass of the loop, so the boxes of the previous case must go or
        // the count of one below would fail.
        driver.Clear();
        CSampleDlg dialog;
        bool open = false;
        // One reply is enough: a failed field stops the OK before the question about saving is
        // asked.
        driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_NUMBER, c.number);
            script.Retype(IDC_MINUTES, c.minutes);
            script.Click(IDOK);
            open = script.IsOpen();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(open) << c.minutes;
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.minutes;
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.notice);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, c.caption);
    }
}

TEST_F(SampleDialogTest, AnsweringNoToTheQuestionKeepsTheDialogOpen) {
    CSampleDlg dialog;
    bool open = false;
    // The fields are valid here, so the single box is the question, and the reply No is what keeps
    // the dialog open.
    driver.AnswerMessageBox(IDNO);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(IDC_NUMBER, "8001");
        script.Click(IDOK);
        open = script.IsOpen();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].answer, IDNO);
}

TEST_F(SampleDialogTest, ControlsLoadAndStoreTheMembers) {
    CSampleDlg dialog;
    dialog.m_strNumber = "8001";
    // The script leaves different values behind (type 2 becomes 1, pay mode 1 becomes 0), so a
    // control that did not store would be noticed.
    dialog.m_nUserType = 2;
    dialog.m_nPayMode = 1;
    dialog.m_nMinutes = 90;
    std::string loadedMinutes;
    driver.AnswerMessageBox(IDYES);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        loadedMinutes = script.Text(IDC_MINUTES);
        EXPECT_EQ(script.Text(IDC_USER_TYPE), "包时间会员");
        script.SelectIndex(IDC_USER_TYPE, 1);
        script.Click(IDC_PAY_CASH);
        script.PressKey(IDC_NUMBER, Qt::Key_Return);  // Return is the OK button's
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(loadedMinutes, "90");
    EXPECT_EQ(dialog.m_nUserType, 1);
    EXPECT_EQ(dialog.m_nPayMode, 0);
}

TEST_F(SampleDialogTest, EscapeAndTheCloseBoxCancelWithoutStoring) {
    for (bool closeBox : {false, true}) {
        CSampleDlg dialog;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Retype(IDC_MINUTES, "5");
            if (closeBox) {
                script.Dialog().Dialog()->close();
            } else {
                script.PressKey(IDC_MINUTES, Qt::Key_Escape);
            }
            EXPECT_FALSE(script.IsOpen());
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // A new dialog starts with 30, so finding it here means the typed 5 was not stored.
        EXPECT_EQ(dialog.m_nMinutes, 30);
        EXPECT_TRUE(driver.MessageBoxes().empty());
    }
}

TEST_F(SampleDialogTest, TheSpinStepsItsBuddyWithinItsRange) {
    CSampleDlg dialog;
    // One below the top: the first Up reaches 1440 and the second has no room left. Down at 0
    // stays at 0 until wrapping is switched on, then leads to 1440.
    dialog.m_nMinutes = 1439;
    std::vector<std::string> seen;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.PressKey(IDC_MINUTES, Qt::Key_Up);
        seen.push_back(script.Text(IDC_MINUTES));
        script.PressKey(IDC_MINUTES, Qt::Key_Up);  // stays at the top
        seen.push_back(script.Text(IDC_MINUTES));
        script.Retype(IDC_MINUTES, "0");
        script.PressKey(IDC_MINUTES, Qt::Key_Down);
        seen.push_back(script.Text(IDC_MINUTES));
        dialog.Spin()->SetWrap(true);
        script.PressKey(IDC_MINUTES, Qt::Key_Down);  // goes round
        seen.push_back(script.Text(IDC_MINUTES));
    });
    dialog.DoModal();
    EXPECT_EQ(seen, (std::vector<std::string>{"1440", "1440", "0", "1440"}));
}

TEST_F(SampleDialogTest, AProgramSetNumberAboveTheLimitIsRefusedAtOk) {
    CSampleDlg dialog;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // Text set by the program does not pass the check on typing, so all 10 bytes get into the
        // field and the limit has to be enforced at OK.
        script.Dialog().SetDlgItemText(IDC_NUMBER, "会员编号五");
        script.Click(IDOK);
        EXPECT_TRUE(script.IsOpen());
        script.PressKey(IDC_NUMBER, Qt::Key_End);
        script.PressKey(IDC_NUMBER, Qt::Key_Backspace);  // shortening is allowed
        EXPECT_EQ(script.Text(IDC_NUMBER), "会员编号");
    });
    dialog.DoModal();
    ASSERT_FALSE(driver.MessageBoxes().empty());
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入不超过 9 个字符。");
}

TEST_F(SampleDialogTest, AScreenshotOfTheDialogIsWritten) {
    CSampleDlg dialog;
    dialog.m_strNumber = "会员8001";
    const std::string path = OutputFolder() + "/sample_dialog.png";
    // Removes the picture of an earlier run, so the size checks cannot pass on an old file.
    QFile::remove(QString::fromStdString(path));
    bool saved = false;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        saved = ui::SaveWindowPng(script.Dialog().Dialog(), path);
    });
    dialog.DoModal();
    ASSERT_TRUE(saved);
    const QImage image(QString::fromStdString(path));
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
}

TEST_F(SampleDialogTest, AMessageBoxWithoutCaptionShowsTheProgramTitle) {
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(AfxMessageBox("操作完成", MB_ICONINFORMATION), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "Corvala");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Information);
}

}  // namespace

namespace {

// Reads keys before the controls, as a dialog fed by a card reader does, and has a hidden
// default button.
class CKeyedDlg : public CSampleDlg {
public:
    CKeyedDlg() {
        auto* hidden = new QPushButton("输入", Dialog());
        AttachButton(hidden, 1234);
        hidden->hide();
        // Takes the default role for the hidden button, so Return runs command 1234 and leaves the
        // dialog open instead of pressing OK.
        SetDefID(1234);
        OnCommandId(1234, [this] { ++defaultRuns; });
    }
    std::string keys;
    int defaultRuns = 0;

protected:
    // TRUE takes the key, FALSE lets it go on. Return is noted but passed on, because the default
    // button still has to receive it.
    BOOL PreTranslateKey(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return) keys += "<Return>";
        // Keys such as the arrows carry no text, so emptiness is tested before the first character
        // is read.
        if (!event->text().isEmpty() && event->text()[0].isDigit()) {
            keys += event->text().toStdString();
            return TRUE;  // the digits go to the buffer, not to the edit
        }
        return FALSE;
    }
};

TEST_F(SampleDialogTest, KeysReachTheDialogHookOnceAndReturnRunsTheHiddenDefault) {
    CKeyedDlg dialog;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(IDC_NUMBER, "A12");
        EXPECT_EQ(script.Text(IDC_NUMBER), "A");
        script.PressKey(IDC_NUMBER, Qt::Key_Return);
        EXPECT_TRUE(script.IsOpen());
    });
    dialog.DoModal();
    // "A" went to the edit, and "1" and "2" to the buffer. A key offered to the hook twice would
    // appear twice here.
    EXPECT_EQ(dialog.keys, "12<Return>");
    EXPECT_EQ(dialog.defaultRuns, 1);
}

}  // namespace
