// The upload password's record in corvala.cfg and the dialog that writes it, as Ledgrane and
// Sendril both read it; the installation's upload settings; the progress window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base_testing/scratch_folder.h"
#include "common_settings/InstallSettings.h"
#include "common_upload/FileSetting.h"
#include "common_upload/UploadDialogs.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace fs = std::filesystem;

namespace {

class UploadPasswordTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        folder = scratch.Path();
        cfg = folder + "/corvala.cfg";
        ui::SetProgramTitle("Nestiva数据管理");
    }

    FileSetting::Bytes Stored() {
        FileSetting::Bytes record{};
        EXPECT_TRUE(GetPrivateProfileStruct("FileSetting", "FileSetting", record.data(),
                                            record.size(), cfg.c_str()));
        return record;
    }
    std::string Value() {
        return GetPrivateProfileString("FileSetting", "FileSetting", "", 1024, cfg.c_str());
    }

    base_testing::ScratchFolder scratch{"upload"};
    std::string folder;
    std::string cfg;
};

TEST_F(UploadPasswordTest, TheRecordHoldsThePasswordTheFillerAndATailThatChanges) {
    WritePrivateProfileString("Principal", "Name", "王经理", cfg.c_str());
    chmod(cfg.c_str(), 0644);
    ASSERT_TRUE(WriteUploadPassword(cfg, "Abc1234567"));
    EXPECT_EQ(Value().size(), 274u);  // 136 bytes and the checksum, in hex
    const auto first = Stored();
    std::int32_t length;
    std::memcpy(&length, first.data(), 4);
    EXPECT_EQ(length, 10 + kFileSettingOffset);
    EXPECT_EQ(std::string(first.data() + 4, 10), "Abc1234567");
    EXPECT_EQ(std::string(first.data() + 14, 31), kFileSettingFiller);
    EXPECT_EQ(first[45], '\0');
    EXPECT_EQ(ReadUploadPassword(cfg), "Abc1234567");

    ASSERT_TRUE(WriteUploadPassword(cfg, "Abc1234567"));
    const auto second = Stored();
    EXPECT_EQ(std::memcmp(first.data(), second.data(), 132), 0);
    EXPECT_NE(std::memcmp(first.data() + 132, second.data() + 132, 4), 0);

    // Every other key kept, the file owner-only.
    EXPECT_EQ(GetPrivateProfileString("Principal", "Name", "", 64, cfg.c_str()), "王经理");
    struct stat status {};
    ASSERT_EQ(stat(cfg.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_FALSE(WriteUploadPassword(cfg, "12345678901"));  // 11 bytes
    EXPECT_EQ(ReadUploadPassword(cfg), "Abc1234567");
    ASSERT_TRUE(WriteUploadPassword(cfg, "口令一二三"));  // 10 GBK bytes
    EXPECT_EQ(ReadUploadPassword(cfg), "口令一二三");
}

TEST_F(UploadPasswordTest, DamagedRecordsGiveNoPassword) {
    EXPECT_FALSE(ReadUploadPassword(cfg).has_value());  // no file at all
    struct Case {
        const char* what;
        std::int32_t lengthWord;
    };
    for (const Case& c : {Case{"below the offset", kFileSettingOffset - 1},
                          Case{"eleven bytes", kFileSettingOffset + 11},
                          Case{"far beyond the area", kFileSettingOffset + 500}}) {
        auto record = FileSetting::Make("secret", 7);
        std::memcpy(record.data(), &c.lengthWord, 4);
        WritePrivateProfileStruct("FileSetting", "FileSetting", record.data(), record.size(),
                                  cfg.c_str());
        EXPECT_FALSE(ReadUploadPassword(cfg).has_value()) << c.what;
    }
    // Another size, and a broken checksum.
    const char shorter[100] = {};
    WritePrivateProfileStruct("FileSetting", "FileSetting", shorter, sizeof shorter, cfg.c_str());
    EXPECT_FALSE(ReadUploadPassword(cfg).has_value());
    ASSERT_TRUE(WriteUploadPassword(cfg, "secret"));
    std::string value = Value();
    value.back() = value.back() == '0' ? '1' : '0';
    WritePrivateProfileString("FileSetting", "FileSetting", value.c_str(), cfg.c_str());
    EXPECT_FALSE(ReadUploadPassword(cfg).has_value());
}

TEST_F(UploadPasswordTest, TheDialogWritesOnlyWhenBothEntriesMatchByteForByte) {
    CFtpPswdDlg dialog(cfg);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "更改帐号密码");
        auto* edit = static_cast<QLineEdit*>(s.Control(1004));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(static_cast<QLineEdit*>(s.Control(1005))->echoMode(), QLineEdit::Password);
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), edit);
        s.Type(1004, "一二三四五六");  // the sixth character would pass 10 bytes
        EXPECT_EQ(s.Text(1004), "一二三四五");
        s.Type(1005, "一二三四五");
        s.Retype(1004, "Secret");
        s.Retype(1005, "secret");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), s.Control(1005));
        s.Retype(1005, "Secret");
        s.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "重输验证不正确，请重新输入口令！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "Nestiva数据管理");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::None);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "口令修改成功！");
    EXPECT_EQ(ReadUploadPassword(cfg), "Secret");

    // Cancel writes nothing; an empty password repeated empty is written.
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        s.Type(1004, "other");
        s.Type(1005, "other");
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(CFtpPswdDlg(cfg).DoModal(), IDCANCEL);
    EXPECT_EQ(ReadUploadPassword(cfg), "Secret");
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(),
                                      ui_testing::UiTest::OutputFolder() + "/ftp_password.png"));
        s.Click(IDOK);
    });
    EXPECT_EQ(CFtpPswdDlg(cfg).DoModal(), IDOK);
    EXPECT_EQ(ReadUploadPassword(cfg), "");
    std::int32_t length;
    std::memcpy(&length, Stored().data(), 4);
    EXPECT_EQ(length, kFileSettingOffset);
}

TEST_F(UploadPasswordTest, TheInstallationNamesTheUploadServerAndTheAccount) {
    EXPECT_EQ(InstallSettings::Read(folder).UploadHost, "");
    const std::string install = InstallSettings::PathIn(folder);
    WritePrivateProfileString("Install", "UploadHost", "127.0.0.1:2121", install.c_str());
    WritePrivateProfileString("Install", "UploadUser", "网吧01", install.c_str());
    WritePrivateProfileString("Install", "UploadSpaceKB", "-20480", install.c_str());
    const auto settings = InstallSettings::Read(folder);
    EXPECT_EQ(settings.UploadHost, "127.0.0.1:2121");
    EXPECT_EQ(settings.UploadUser, "网吧01");
    EXPECT_EQ(settings.UploadSpaceKB, -20480);
}

TEST_F(UploadPasswordTest, TheProgressWindowIsModelessAndEndsWithItsCloseMessage) {
    CTransferProgressDlg progress("正在接收数据，请等待...");
    ASSERT_TRUE(progress.Create());
    EXPECT_TRUE(progress.Widget()->isVisible());
    EXPECT_FALSE(progress.Create());  // once at a time
    progress.Start(4);
    progress.Step();
    progress.Step();
    EXPECT_EQ(progress.Positions(), (std::vector<int>{1, 2}));
    QApplication::processEvents();
    EXPECT_TRUE(ui::SaveWindowPng(progress.Widget(), OutputFolder() + "/transfer_progress.png"));
    progress.SendMessage(WM_CLOSE);
    EXPECT_FALSE(progress.IsModelessOpen());
    EXPECT_FALSE(progress.Widget()->isVisible());
}

}  // namespace
