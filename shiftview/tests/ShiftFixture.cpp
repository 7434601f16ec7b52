/*
 * Builds a duty's records on an installed folder and runs the viewer over them in the same
 * process. The constructor writes the tariff, SetUp notes where the shared journal ends and loads
 * the server context, and the Add helpers and CheckOutNormal then create records through that
 * context. TakeJournal has to follow the check-outs, since it copies their journal records to the
 * folder the viewer is started on. Start, Choose and the reading helpers drive the viewer, and
 * TearDown releases it before closing the databases.
 */
#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FeldspinPtr.h"
#include "NormalCheckOutDlgs.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_settings/AdvDuty.h"
#include "common_settings/CorvalaConfig.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"
#include "shell/program_folder.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui_testing/dialog_script.h"

namespace shift_testing {

namespace {

// A CY counts ten-thousandths, so 12.5 becomes 125000. Rounding to the nearest keeps an amount
// whose product falls a hair below a whole number from losing a unit.
CY Yuan(double amount) { return CY{std::llround(amount * 10000)}; }

}  // namespace

// The headings decide how many cells are read from each row. A list without columns gives no
// headings, and its rows come out as empty vectors.
ListText TextOf(const CListCtrl& list) {
    ListText text;
    if (const CHeaderCtrl* header = list.GetHeaderCtrl()) {
        for (int c = 0; c < header->GetItemCount(); ++c) {
            HDITEM item;
            item.mask = HDI_TEXT;
            header->GetItem(c, &item);
            text.headings.push_back(item.pszText);
        }
    }
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < text.headings.size(); ++c)
            row.push_back(list.GetItemText(r, static_cast<int>(c)));
        text.rows.push_back(std::move(row));
    }
    return text;
}

ShiftProgram::ShiftProgram() {
    // Ordinary users pay 3.00 an hour, at least 1.00, to the fen.
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    tariff.CarryAmount = 10;
    PriceSchemeData scheme;
    scheme.SchemeName = "普通";
    scheme.UnitPrice = CY{30000};
    scheme.MinCharge = CY{10000};
    // One match item for each of the two modes, so the scheme is the same for ordinary users in
    // both.
    for (std::int16_t mode : {1, 2})
        scheme.MatchItems.push_back(PriceMatchItem{0, "普通用户", mode});
    tariff.Schemes.push_back(scheme);
    WritePriceFile(tariff, folder.PathOf("price.cfg"));
}

void ShiftProgram::SetUp() {
    // Only what this test's check-outs append counts.
    std::error_code error;
    // The error_code overload does not throw, so a journal that does not exist yet simply counts
    // as starting at 0.
    const auto size = std::filesystem::file_size(shell::ProgramFolder() + "/PayData.dat", error);
    // Rounded down to a whole record, because TakeJournal steps from here in strides of 72: a size
    // of 150 gives 144.
    journalStart_ = error ? 0 : static_cast<std::size_t>(size) / 72 * 72;
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    ui::SetProgramTitle(kShiftglassTitle);
}

void ShiftProgram::TearDown() {
    app.reset();
    theHolder.Close();
}

// Writes the whole AdvDuty record, so the other two passwords get fixed values. A failed ASSERT
// here ends only this method, and the calling test goes on.
void ShiftProgram::SetViewPassword(const std::string& password) const {
    AdvDutyRecord duty;
    duty.HandOverPswd = "handover";
    duty.ViewDutyPswd = password;
    duty.MemberMgrPswd = "members";
    profile::ProfileBatch batch;
    WriteRecord(batch, "ServerSetting", "AdvDuty", duty);
    ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
}

std::string ShiftProgram::CheckOutNormal(double minutesAgo, double cash) {
    // Numbers of this test process alone: the desk's journal is shared by the test programs.
    static int made = 0;
    // At most seven characters come before the counter, which leaves the number well within the
    // journal's 24-byte slot, so TakeJournal can match it in full.
    const std::string id = "s" + std::to_string(::getpid() % 100000) + "_" + std::to_string(made++);
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddNormalUser(id, context.NormalUserTypeName, timekeeping::NowDate() - minutesAgo / 1440.0,
                       0, 3, Yuan(cash), 2, context.ConnControl.get());
    CNormalCheckOutDlg dialog(context, services, id);
    // Queued before DoModal, which blocks until the dialog is closed by this click.
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    dialog.DoModal();
    checkedOut.push_back(id);
    return id;
}

std::string ShiftProgram::TakeJournal() const {
    std::ifstream file(shell::ProgramFolder() + "/PayData.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string ours;
    // Each call starts again from the same offset, so a second call after another check-out
    // returns the earlier records as well as the new one.
    for (std::size_t at = journalStart_; at + 72 <= bytes.size(); at += 72) {
        // Going through c_str() cuts the slot at its first zero; otherwise the padding would make
        // the comparison with the plain number fail.
        const std::string id = bytes.substr(at, 24).c_str();
        for (const std::string& mine : checkedOut)
            if (id == mine) ours += bytes.substr(at, 72);
    }
    folder.Put("PayData.dat", ours);
    return ours;
}

LONG ShiftProgram::DutyID() { return context.CurDuty.GetDutyID(); }

void ShiftProgram::AddCashIncome(SHORT type, const std::string& user, double due, double received) {
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(Pub(), timekeeping::NowDate(), context.CurDuty.GetDutyDate(), DutyID(), type, user,
             "会员", Yuan(due), Yuan(received), context.ConnBusiness.get());
}

// The price is for one piece: 2.5 with a quantity of 3 is listed as 7.50.
void ShiftProgram::AddSale(const std::string& name, double price, SHORT quantity,
                           const std::string& remark) {
    CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
        .Add(0, Pub(), DutyID(), context.CurDuty.GetDutyDate(), timekeeping::NowDate(), name,
             Yuan(price), quantity, 1, remark, VARIANT_FALSE, context.ConnCommodity.get());
}

void ShiftProgram::AddStoredValue(const std::string& user, double amount) {
    CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB)
        .Add(Pub(), timekeeping::NowDate(), context.CurDuty.GetDutyDate(), DutyID(), user, "会员",
             Yuan(amount), context.ConnBusiness.get());
}

// The unpaid stay is made to begin an hour before the fixed clock and to end at it.
void ShiftProgram::AddBadDebt(const std::string& user, double computer, double service) {
    CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
        .Add(Pub(), context.CurDuty.GetDutyDate(), DutyID(), user, "会员",
             timekeeping::NowDate() - 1.0 / 24, timekeeping::NowDate(), Yuan(computer),
             Yuan(service), "逃单", context.ConnBusiness.get());
}

void ShiftProgram::AddStaffUse(const std::string& user, double minutesAgo) {
    CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
        .Add(Pub(), context.CurDuty.GetDutyDate(), DutyID(), user,
             timekeeping::NowDate() - minutesAgo / 1440.0, timekeeping::NowDate(),
             context.ConnBusiness.get());
}

// The use hangs on a check-out by its number, which is how the viewer's lower list finds it when
// that check-out is clicked.
void ShiftProgram::AddMachineUse(LONG checkOutID, const std::string& machine, SHORT mode) {
    CreateForCall<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB)
        .Add(checkOutID, timekeeping::NowDate() - 1.0 / 24, timekeeping::NowDate(), mode, machine,
             1, "127.0.0.9", context.ConnBusiness.get());
}

CMainFrame& ShiftProgram::Start() {
    app = std::make_unique<CShiftglassApp>(folder.Path());
    EXPECT_TRUE(app->InitInstance());
    CMainFrame& frame = *app->Frame();
    // The viewer opens maximized. It is brought back to normal first so that the fixed size takes
    // hold.
    frame.MainWindow()->showNormal();
    frame.MainWindow()->resize(1200, 800);
    Pump();
    return frame;
}

void ShiftProgram::Pump() {
    // Handling one event can post others, so a single pass might leave the lists half updated.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::string ShiftProgram::Status() const { return Frame().GetStatusBar()->GetPaneText(0); }

int ShiftProgram::BandImage() const {
    REBARBANDINFO band;
    band.fMask = RBBIM_IMAGE;
    Frame().GetReBar()->GetBandInfo(0, &band);
    return band.iImage;
}

void ShiftProgram::Choose(SHORT kind) {
    HTREEITEM item = Frame().GetLeftView()->FindKind(kind);
    ASSERT_NE(item, nullptr) << kind;
    // The node already selected would be no change.
    if (Tree().GetSelectedItem() == item) Tree().SelectItem(nullptr);
    Tree().SelectItem(item);
    Pump();
}

}  // namespace shift_testing
