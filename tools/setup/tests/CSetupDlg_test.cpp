// The installer front end through its controls: the choice it starts with, each description,
// and the installer each choice starts (recorded by the test's shell).
#include <gtest/gtest.h>

#include <QRadioButton>

#include <memory>

#include "CSetupDlg.h"
#include "shell/recording_shell.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace {

// Puts a recording shell in place for each test, so that pressing OK leaves a request to inspect
// and runs no installer.
class SetupTest : public ui_testing::UiTest {
protected:
    std::shared_ptr<shell::RecordingShell> shell = std::make_shared<shell::RecordingShell>();
    // Initialised from the pointer above, so it has to be declared after it.
    shell::ScopedShell scoped{shell};
};

TEST_F(SetupTest, InstallRightAwayStartsTheClientsInstaller) {
    // The folder name is not ASCII, so the path check below also shows that it reaches the shell
    // unchanged.
    CSetupDlg dialog("/opt/安装");
    // The script is registered before DoModal, which returns only after the script has closed the
    // dialog.
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "Setup");
        EXPECT_TRUE(static_cast<QRadioButton*>(s.Control(IDC_INSTALL_CLIENT))->isChecked());
        EXPECT_EQ(s.Text(IDC_DESCRIPTION), CSetupDlg::Description(IDC_INSTALL_CLIENT));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(),
                                      ui_testing::UiTest::OutputFolder() + "/setup.png"));
        s.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Fatal, because the lines below index the first request.
    ASSERT_EQ(shell->Requests().size(), 1u);
    EXPECT_EQ(shell->Requests()[0].operation, "open");
    EXPECT_EQ(shell->Requests()[0].file, "/opt/安装/Veskalt/Setup.exe");
    EXPECT_EQ(shell->Requests()[0].parameters, "");
}

TEST_F(SetupTest, EachChoiceShowsItsWordsAndStartsItsOwnInstaller) {
    struct Case {
        int id;
        const char* installer;
        const char* firstLine;
    };
    const Case cases[] = {
        {IDC_INSTALL_SERVER, "/srv/pkg/Corvala/Setup.exe", "Nestiva4服务版主要用于收费"},
        {IDC_INSTALL_CLIENT, "/srv/pkg/Veskalt/Setup.exe", "Nestiva4客户版主要用于计算机安全防护"},
        {IDC_INSTALL_CASHIER, "/srv/pkg/Tillorn/Setup.exe", "Nestiva4收费点实行多点收费。"},
        {IDC_INSTALL_RECORDS, "/srv/pkg/Ledgrane/Setup.exe", "Nestiva4营业数据管理主要用于"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so each starts from the client choice and not from the
        // previous click.
        CSetupDlg dialog("/srv/pkg");
        driver.OnNextDialog([&](ui_testing::DialogScript& s) {
            s.Click(c.id);
            const std::string words = s.Text(IDC_DESCRIPTION);
            // A search backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(words.rfind("提示：\n", 0), 0u) << c.id;
            // The line break in front makes the phrase match only at the beginning of a line.
            EXPECT_NE(words.find(std::string("\n") + c.firstLine), std::string::npos) << c.id;
            s.Click(IDOK);
        });
        dialog.DoModal();
        ASSERT_FALSE(shell->Requests().empty());
        // Requests pile up over the cases. If a case started nothing, the last entry would still
        // be the previous installer, and the comparison would fail.
        EXPECT_EQ(shell->Requests().back().file, c.installer);
    }
    // Quitting starts nothing.
    const std::size_t started = shell->Requests().size();
    CSetupDlg dialog("/srv/pkg");
    driver.OnNextDialog([](ui_testing::DialogScript& s) { s.Click(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shell->Requests().size(), started);
}

}  // namespace
