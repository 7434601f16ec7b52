// Ledgrane on a program folder made by scripts/install.sh: duties and their records put into its
// archive behind the program's back, the clock fixed, and the program started in this process
// with the scripted modal driver answering its dialogs.
#pragma once

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CDatabaseHolder.h"
#include "CLedgraneApp.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "clock/clock.h"
#include "common_shift/ShiftDataFile.h"
#include "common_testing/InstalledFolder.h"
#include "text/ole_date.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/ui_test.h"

namespace ledgrane_testing {

// 2026-03-14 09:30 in Asia/Shanghai.
inline constexpr std::time_t kNow = 1773451800;

// The OLE date of a local moment "YYYY-MM-DD HH:MM", as a number for SQL.
inline std::string OleText(const char* moment) {
    // Starts zeroed, so a moment given without a time counts as midnight.
    text::DateParts parts{};
    std::sscanf(moment, "%d-%d-%d %d:%d", &parts.year, &parts.month, &parts.day, &parts.hour,
                &parts.minute);
    DATE date = 0;
    text::PartsToDate(parts, &date);
    char out[64];
    // Ten decimals keep the time of day to within a few microseconds: "2026-03-10 08:00" becomes
    // 46091.3333333333.
    std::snprintf(out, sizeof out, "%.10f", date);
    return out;
}

// An aggregate, so a test can leave off the trailing name and cash. The texts are pasted into SQL
// between quotes by AddDuty and must not contain an apostrophe themselves.
struct Duty {
    long id;
    std::string pub;
    const char* date;  // "YYYY-MM-DD HH:MM"
    std::string name = "早班";
    std::string factCash = "1000000";  // 100.00; "-10000" marks the open duty
};

// Base of the tests that run the whole program. A test first puts its records into the folder's
// databases, then calls Start, which builds the tree from what it finds, and then works through
// Frame and Tree. Dialogs are answered by scripts queued beforehand.
class LedgraneProgram : public ui_testing::UiTest {
protected:
    void SetUp() override {
        // Fixed before the program starts, so that dates taken from the clock are the same on each
        // run.
        timekeeping::FixClock(kNow);
        ui::SetProgramTitle(kLedgraneTitle);
    }
    void TearDown() override {
        // The program goes first, while the global holder it works with still has its connection.
        app.reset();
        if (g_DatabaseHolder.m_pConn) {
            try {
                // A connection that fails to close must not keep the holder from being reset
                // below.
                g_DatabaseHolder.m_pConn.Close();
            } catch (const com::ComError&) {
            }
        }
        // The holder is a global that outlives the test, so its connection and open flag are put
        // back by hand for the next one.
        g_DatabaseHolder.m_pConn.Reset();
        g_DatabaseHolder.m_bOpen = 1;
    }

    void Sql(const std::string& statement, const std::string& database = "Stat.mdb") const {
        // A failed assertion leaves only this helper. The test itself goes on, with the refused
        // statement in its output.
        ASSERT_TRUE(folder.Execute(database, statement)) << statement;
    }
    void AddDuty(const Duty& d, const std::string& database = "Stat.mdb") const {
        // Amounts are in ten-thousandths: 100.00 on hand, of which 20.00 remains for the next
        // duty.
        Sql("INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
            "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, "
            "CurCashAdvPayment, CurRsvAdvPayment, Principal, FactCashOnHand) VALUES(" +
                std::to_string(d.id) + ", '" + d.pub + "', " + OleText(d.date) + ", '" + d.name +
                "', 1000000, 200000, 0, 0, 0, 0, '张三', " + d.factCash + ")",
            database);
    }
    // A check-out of the duty with one machine period, one cash income of each given type.
    void AddUser(long duty, long checkOut, const std::string& pub,
                 const std::string& database = "Stat.mdb") const {
        // The dates are fixed at 46095, which is 2026-03-14, and do not follow the date of the
        // duty the check-out belongs to. The consumption and the payment are 3.00.
        Sql("INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, "
            "Name, CertificateType, CertificateID, Company, Country, Detail, RegisterTm, "
            "AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, ComputerConsume, ServiceConsume, "
            "ChangeOfRsv, PaymentByCash, FactPaymentByCash, PaymentTm) VALUES(" +
                std::to_string(checkOut) + ", '" + pub + "', " + std::to_string(duty) +
                ", 46095, 'U" + std::to_string(checkOut) +
                "', '普通用户', '李四', '11', '110', '公司', '中国', '', 46095.4, 0, 0, 0, 30000, "
                "0, 0, 30000, 30000, 46095.5)",
            database);
        // The period is tied to its check-out by CheckOutID alone.
        Sql("INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
            "MachineType, IPAddr) VALUES(" +
                std::to_string(checkOut) + ", 46095.4, 46095.5, 1, '1', 0, '127.0.0.11')",
            database);
    }
    void AddCashIncome(long duty, int type, const std::string& pub) const {
        // 46095.45 is 10:48 on 2026-03-14, and both amounts are 5.00.
        Sql("INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
            "UserType, ResultMoney, FactMoney) VALUES('" +
            pub + "', 46095.45, 46095, " + std::to_string(duty) + ", " + std::to_string(type) +
            ", 'U1', '普通用户', 50000, 50000)");
    }

    // A row of a shift table in a database of the folder; the columns not given get a value of
    // their type.
    void AddRow(shift::TableIndex index, const std::map<std::string, std::string>& given,
                const std::string& database) const {
        // Goes by the table's own description, so each of its columns gets a value. The given
        // values are SQL literals and texts must bring their quotes. A given name that matches no
        // column is passed over without a word.
        const shift::Table& table = shift::TableAt(index);
        std::string names, values;
        for (const auto& column : table.columns) {
            std::string value;
            if (auto it = given.find(column.name); it != given.end()) {
                value = it->second;
            } else if (column.type == adCurrency) {
                // 1.00 in ten-thousandths.
                value = "10000";
            } else if (column.type == adDate) {
                // Noon on 2026-03-14.
                value = "46095.5";
            } else if (column.type == adBSTR) {
                // One letter, the first of the column's name: a PubTitle not given becomes 'P',
                // which the tests expect in their cells.
                value = std::string("'") + column.name[0] + "'";
            } else {
                value = "1";
            }
            names += (names.empty() ? "" : ",") + std::string(column.name);
            values += (values.empty() ? "" : ",") + value;
        }
        Sql("INSERT INTO " + std::string(table.name) + "(" + names + ") VALUES(" + values + ")",
            database);
    }
    // A duty with its check-outs (two machine periods each) and one row in every other table,
    // in the databases the desk keeps them in (live) or all in the archive.
    void AddWholeDuty(long duty, const std::string& pub, const char* date,
                      std::vector<long> checkOuts, bool live) const {
        // The table's prefix decides the live database. Duties, check-outs and the other tables
        // without a ComTab or MemTab prefix go to Business.mdb.
        auto where = [&](shift::TableIndex table) -> std::string {
            if (!live) return "Stat.mdb";
            const std::string name = shift::TableAt(table).name;
            if (name.starts_with("ComTab")) return "Commodity.mdb";
            if (name.starts_with("MemTab")) return "Member.mdb";
            return "Business.mdb";
        };
        const std::string id = std::to_string(duty);
        const std::string title = "'" + pub + "'";
        const std::string day = OleText(date);
        // The duty's name carries its number, so duty 7 is called 班7 and can be told apart in the
        // tree.
        AddRow(shift::kDuty,
               {{"DutyID", id},
                {"PubTitle", title},
                {"DutyDate", day},
                {"DutyName", "'班" + id + "'"}},
               where(shift::kDuty));
        for (long checkOut : checkOuts) {
            const std::string number = std::to_string(checkOut);
            // The check-out number also makes the user's name, so check-out 101 belongs to U101.
            AddRow(shift::kUser,
                   {{"DutyID", id},
                    {"PubTitle", title},
                    {"CheckOutID", number},
                    {"UserID", "'U" + number + "'"}},
                   where(shift::kUser));
            // The two periods run on machines '0' and '1', which keeps their rows distinct.
            for (int period = 0; period < 2; ++period)
                AddRow(shift::kUseHistory,
                       {{"CheckOutID", number}, {"MachineID", "'" + std::to_string(period) + "'"}},
                       where(shift::kUseHistory));
        }
        for (auto table : {shift::kBadDebts, shift::kCashIncome, shift::kEvent, shift::kRsvIncome,
                           shift::kStafferUse, shift::kSell, shift::kRsvConsume, shift::kRsvSale}) {
            std::map<std::string, std::string> given = {{"DutyID", id}, {"PubTitle", title}};
            // Ties the sale to the first check-out. Without check-outs the column keeps the
            // default of AddRow.
            if (table == shift::kSell && !checkOuts.empty())
                given["CheckOutID"] = std::to_string(checkOuts[0]);
            if (table == shift::kCashIncome) given["IncomeType"] = "1";
            AddRow(table, given, where(table));
        }
    }
    // Every row of a shift table of a database of the folder (or a file: "../BackUp/x.mdb"),
    // each as its columns' texts, sorted.
    std::vector<std::string> Rows(const std::string& database, shift::TableIndex index,
                                  const std::string& where = {}) const {
        // Builds one SQL expression that joins the columns with '|'. Each goes through ifnull
        // because a single null would make the whole joined text null. The where text is appended
        // as it is and must begin with its own keyword.
        const shift::Table& table = shift::TableAt(index);
        std::string columns;
        for (const auto& column : table.columns)
            columns += (columns.empty() ? "" : " || '|' || ") + std::string("ifnull(") +
                       column.name + ", '-')";
        std::vector<std::string> rows;
        for (const auto& row :
             folder.Query(database, "SELECT " + columns + " FROM " + table.name + " " + where))
            rows.push_back(row.at(0));
        // The statement sets no order unless the caller adds one, so sorting makes two results
        // comparable.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The program started on the folder, its tree filled.
    CMainFrame& Start() {
        app = std::make_unique<CLedgraneApp>(folder.Path());
        // An expectation, not an assertion, because a function that returns a reference cannot use
        // ASSERT_TRUE.
        EXPECT_TRUE(app->InitInstance());
        CMainFrame& frame = *app->Frame();
        frame.MainWindow()->showNormal();
        // A fixed size keeps the layout and the screenshots alike between runs.
        frame.MainWindow()->resize(1200, 800);
        // The tree fills itself through a posted message, so it is still empty until events have
        // been processed.
        Pump();
        return frame;
    }
    static void Pump() {
        // Handling one event can post another, so a single round might not be enough.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    CMainFrame& Frame() const { return *app->Frame(); }
    CTreeCtrl& Tree() const { return Frame().GetLeftView()->GetTreeCtrl(); }
    std::string Status() const { return Frame().GetStatusBar()->GetPaneText(0); }

    // The tree above the record kinds as lines of "depth:text:image".
    std::vector<std::string> TreeLines() const {
        std::vector<std::string> lines;
        CTreeCtrl& tree = Tree();
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                // Skips the node together with all below it, since the descent comes after this
                // line. Images below kDutyImage mark the record kinds.
                if (tree.GetItemImage(item) < kDutyImage) continue;
                lines.push_back(std::to_string(depth) + ":" + tree.GetItemText(item) + ":" +
                                std::to_string(tree.GetItemImage(item)));
                walk(tree.GetChildItem(item), depth + 1);
            }
        };
        walk(tree.GetRootItem(), 0);
        return lines;
    }
    // The node by its texts from the root down.
    HTREEITEM Node(const std::vector<std::string>& texts) const {
        CTreeCtrl& tree = Tree();
        HTREEITEM level = tree.GetRootItem();
        HTREEITEM found = nullptr;
        for (const std::string& text : texts) {
            found = nullptr;
            // The search does not stop at a match, so among siblings with equal text the last one
            // is taken.
            for (HTREEITEM item = level; item; item = tree.GetNextSiblingItem(item))
                if (tree.GetItemText(item) == text) found = item;
            // Null as soon as one text of the path is missing, and also for an empty path.
            if (found == nullptr) return nullptr;
            level = tree.GetChildItem(found);
        }
        return found;
    }

    // Declared before the program, so it is destroyed after it.
    process_testing::InstalledFolder folder;
    std::unique_ptr<CLedgraneApp> app;
};

}  // namespace ledgrane_testing
