// Opening an ordinary account for a one-card holder: the holder's lines and photo, the account
// under the card number with its card type and the identity registered, and the package path.
#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QImage>

#include <filesystem>

#include "COpenGCardMemberUserDlg.h"
#include "COpenGCardUserDlg.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "PackageScript.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"

namespace {

using ui_testing::DialogScript;

DATE Day(int year, int month, int day) {
    DATE date = 0;
    text::PartsToDate({year, month, day, 0, 0, 0, 0, 0}, &date);
    return date;
}

GCardHolderRecord Card(const std::string& number, std::uint8_t type) {
    GCardHolderRecord card;
    card.CardNumber = number;
    card.CardType = type;
    card.OpenDate = Day(2025, 9, 1);
    card.PubCode = "P0001";
    card.PubName = "星河网吧";
    card.Name = "李小明";
    card.CertificateType = "11";
    card.CertificateID = "110101201001011234";
    card.Company = "实验小学";
    card.Country = "中国";
    card.Detail = "三年级";
    card.Birthday = Day(2010, 1, 1);
    card.Sex = 0;
    card.GuardianName = "李大明";
    card.GuardianSex = 1;
    card.GuardianBirthday = Day(1980, 5, 6);
    card.GuardianCertificateType = "11";
    card.GuardianCertificateID = "110101198005061234";
    card.GuardianRelation = "母子";
    card.GuardianPhone = "13800000000";
    return card;
}

std::vector<std::string> Lines(DialogScript& script, int id) {
    auto* list = static_cast<CListCtrl*>(script.Control(id));
    std::vector<std::string> lines;
    for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i, 0));
    return lines;
}

std::string Background(DialogScript& script, int id = IDC_GCARD_PHOTO) {
    LVBKIMAGE image;
    static_cast<CListCtrl*>(script.Control(id))->GetBkImage(&image);
    return image.pszImage;
}

// The photo list's background colour: the picture lies on a grey ground.
COLORREF Ground(DialogScript& script, int id) {
    return static_cast<CListCtrl*>(script.Control(id))->GetBkColor();
}
constexpr COLORREF kGrey = RGB(192, 192, 192);

class GCardOpening : public DeskFixture {
protected:
    void Picture(const std::string& name, QColor colour) {
        QImage image(150, 190, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(folder.PathOf("Photos/" + name)), "JPG"));
    }
};

const std::vector<std::string> kCardLines = {"卡编号： 4123456",
                                             "卡类型： 中小学学生卡",
                                             "开户日期： 2025年09月01日",
                                             "发卡网吧编码： P0001",
                                             "发卡网吧名称： 星河网吧",
                                             "",
                                             "姓名： 李小明",
                                             "证件类型： 身份证",
                                             "证件编号： 110101201001011234",
                                             "工作单位： 实验小学",
                                             "国籍： 中国",
                                             "详细： 三年级",
                                             "出身日期： 2010年01月01日",
                                             "性别： 男"};
const std::vector<std::string> kGuardianLines = {"",
                                                 "监护人姓名： 李大明",
                                                 "监护人性别： 女",
                                                 "监护人出身日期： 1980年05月06日",
                                                 "监护人证件类型： 身份证",
                                                 "监护人证件编号： 110101198005061234",
                                                 "与未成年人关系： 母子",
                                                 "监护人联系电话： 13800000000"};

TEST_F(GCardOpening, APupilsCardShowsTheGuardianAndOpensWithTheIdentityRegistered) {
    context.ServerSetting.NormalAdvPayment.Amount = Yuan(5);
    Picture("4123456.jpg", Qt::red);
    COpenGCardUserDlg dialog(context, services, Card("4123456", 3), 2);
    std::vector<std::string> lines;
    std::string number, name, photo;
    COLORREF ground = 0;
    driver.OnNextDialog([&](DialogScript& script) {
        lines = Lines(script, IDC_GCARD_IDENTITY);
        number = script.Text(IDC_OPEN_CAPTION);
        name = script.Text(IDC_GCARD_NAME);
        photo = Background(script);
        ground = Ground(script, IDC_GCARD_PHOTO);
        script.Retype(IDC_OPEN_ADV_PAYMENT, "20");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    auto expected = kCardLines;
    expected.insert(expected.end(), kGuardianLines.begin(), kGuardianLines.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(number, "4123456");
    EXPECT_EQ(name, "李小明");
    EXPECT_EQ(photo, folder.PathOf("Photos/4123456.jpg"));
    EXPECT_EQ(ground, kGrey);
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"一卡通用户开户"});
    auto user = User("4123456");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetAdvPaymentCash().int64, Yuan(20).int64);
    EXPECT_EQ(user.GetRegistered(), 2);
    EXPECT_EQ(Query("Control.mdb", "SELECT TimerType FROM CurTab_UserProp WHERE UserID='4123456'"),
              std::to_string(3 * 256 + context.ServerSetting.NormalTimerType));
    EXPECT_EQ(Query("Control.mdb",
                    "SELECT Name, CertificateType, CertificateID, Company, "
                    "Country, Detail FROM CurTab_Registry WHERE UserID='4123456'"),
              "李小明|11|110101201001011234|实验小学|中国|三年级");
    EXPECT_EQ(services.events, std::vector<std::string>{"UpdateRegisterInfo"});
    EXPECT_EQ(services.ConnectedSinks(), 0);
    EXPECT_EQ(services.added, std::vector<std::string>{"4123456"});
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{2000});
}

TEST_F(GCardOpening, AnAdultsCardHasNoGuardianAndAPhotoArrivesWhileTheDialogIsOpen) {
    Picture("default.jpg", Qt::gray);
    COpenGCardUserDlg dialog(context, services, Card("4123456", 1), 2);
    std::vector<std::string> lines;
    std::string before, after;
    driver.OnNextDialog([&](DialogScript& script) {
        lines = Lines(script, IDC_GCARD_IDENTITY);
        before = Background(script);
        Picture("4123456.jpg", Qt::blue);
        script.WaitUntil([&] { return Background(script) != before; }, 4000);
        after = Background(script);
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    auto expected = kCardLines;
    expected[1] = "卡类型： 成人卡";
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(before, folder.PathOf("Photos/default.jpg"));
    EXPECT_EQ(after, folder.PathOf("Photos/4123456.jpg"));
    EXPECT_FALSE(User("4123456"));
}

TEST_F(GCardOpening, NumbersOfTheWrongLengthOrInUseCloseTheDialogAndWriteNothing) {
    OpenNormal("555", MinutesAgo(5), 2);
    struct Case {
        const char* number;
        const char* message;
    } cases[] = {
        {"12", "用户编号无效！"}, {"1234567890", "用户编号无效！"}, {"555", "该用户已经存在！"}};
    for (const auto& c : cases) {
        COpenGCardUserDlg dialog(context, services, Card(c.number, 1), 2);
        driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.number;
        EXPECT_EQ(driver.MessageBoxes().back().text, c.message) << c.number;
    }
    EXPECT_EQ(Count("Control.mdb", "CurTab_UserProp"), 1);
    EXPECT_EQ(Count("Control.mdb", "CurTab_Registry"), 0);
    EXPECT_TRUE(services.added.empty());
}

TEST_F(GCardOpening, APackageSkipsTheLengthCheckAndRegistersTheHolder) {
    // Ten digits: the package path takes the number as it is.
    COpenGCardUserDlg dialog(context, services, Card("4123456789", 2), 2);
    driver.OnNextDialog([&](DialogScript& script) { script.Click(IDC_TIMER_FIXED); });
    driver.OnNextDialog([](DialogScript& script) { ConfirmPackage(script, "10", 90 * 60 + 20); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    auto user = User("4123456789");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimerType(), 6);
    EXPECT_EQ(user.GetTimer(), 90);
    EXPECT_EQ(user.GetCardType(), 2);
    EXPECT_EQ(user.GetRegistered(), 2);
    EXPECT_EQ(Query("Control.mdb", "SELECT Name FROM CurTab_Registry WHERE UserID='4123456789'"),
              "李小明");
    // Only the package dialog announces its cash; the opening adds nothing.
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{1000});
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(GCardOpening, ANegativePrepaymentIsRefusedAndZeroOpens) {
    COpenGCardUserDlg dialog(context, services, Card("4123", 1), 2);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        script.Retype(IDC_OPEN_ADV_PAYMENT, "-0.01");
        script.Click(IDOK);
        EXPECT_TRUE(script.IsOpen());
        script.Retype(IDC_OPEN_ADV_PAYMENT, "0");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "金额不能小于零！");
    EXPECT_EQ(User("4123").GetAdvPaymentCash().int64, 0);
}

TEST_F(GCardOpening, AMembersCardShowsTheMoneyAndPointsAndRegistersTheHolder) {
    AddMemberRecord("4123456", "会员", 25);
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot("4123456", 12, context.ConnMember.get());
    Picture("4123456.jpg", Qt::darkCyan);
    auto member = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                      .GetByMemberID("4123456", context.ConnMember.get());
    COpenGCardMemberUserDlg dialog(context, services, member, Card("4123456", 3));
    std::vector<std::string> lines;
    std::string photo, name;
    bool photoButton = true;
    COLORREF photoGround = 0;
    driver.OnNextDialog([&](DialogScript& script) {
        lines = Lines(script, IDC_MEMBER_INFO);
        photo = Background(script, IDC_GCARD_MEMBER_PHOTO);
        name = script.Text(IDC_GCARD_MEMBER_NAME);
        photoButton = script.IsShown(IDC_MEMBER_PHOTO);
        photoGround = Ground(script, IDC_GCARD_MEMBER_PHOTO);
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/gcard_member_open.png");
        script.Retype(IDC_MEMBER_RSV_ADV, "5");
        script.Retype(IDC_MEMBER_CASH_ADV, "3");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> expected = {kCardLines[0], kCardLines[1], "会员类型：会员"};
    expected.insert(expected.end(), kCardLines.begin() + 2, kCardLines.end());
    expected.push_back("剩余金额： ￥25.00");
    expected.insert(expected.end(), kGuardianLines.begin(), kGuardianLines.end());
    expected.push_back("");
    expected.push_back("积点： 12");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(photo, folder.PathOf("Photos/4123456.jpg"));
    EXPECT_EQ(photoGround, kGrey);
    EXPECT_EQ(name, "李小明");
    EXPECT_FALSE(photoButton);
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"一卡通会员用户开户"});
    EXPECT_TRUE(std::filesystem::exists(OutputFolder() + "/gcard_member_open.png"));
    auto user = User("4123456");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetAdvPaymentRsv().int64, Yuan(5).int64);
    EXPECT_EQ(user.GetCardType(), 3);
    EXPECT_EQ(user.GetRegistered(), 2);
    EXPECT_EQ(Query("Control.mdb", "SELECT Name FROM CurTab_Registry WHERE UserID='4123456'"),
              "李小明");
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{300});
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(GCardOpening, ATimePackageMembersCardShowsTheValidityAndItsPackageRegistersToo) {
    AddMemberRecord("4123457", "包时间会员", 40);
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateValidDate("4123457", Day(2026, 12, 31), context.ConnMember.get());
    auto member = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                      .GetByMemberID("4123457", context.ConnMember.get());
    COpenGCardMemberUserDlg dialog(context, services, member, Card("4123457", 1));
    std::vector<std::string> lines;
    driver.OnNextDialog([&](DialogScript& script) {
        lines = Lines(script, IDC_MEMBER_INFO);
        script.Click(IDC_TIMER_FIXED);
    });
    driver.OnNextDialog([](DialogScript& script) { ConfirmPackage(script, "10", 3600); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "有效日期： 2026年12月31日");
    EXPECT_EQ(lines[2], "会员类型：包时间会员");
    auto user = User("4123457");
    ASSERT_TRUE(user);
    EXPECT_EQ(user.GetTimerType(), 6);
    EXPECT_EQ(user.GetCardType(), 1);
    EXPECT_EQ(user.GetRegistered(), 2);
}

}  // namespace
