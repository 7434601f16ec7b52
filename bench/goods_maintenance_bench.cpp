// The goods program's writes and files on program folders installed by scripts/install.sh
// (offscreen), each beside its reference of the same run:
//   PurchaseOkOf200Items: the OK of CStockDlg holding 200 items (the header, the items and the
//     stock they add in one transaction of the goods connection; the 200 items added through
//     the item dialog beforehand, not timed); counter `commits` (commits of the OK), beside
//     RawPurchaseOf200Items: the same 201 rows and 200 stock updates by raw sqlite3 in one
//     transaction on the same file, at the synchronous level the program's connection runs.
//   PurchaseReportOf2000: CHtmlReport::WriteStock of 2,000 purchases of 5 items each (one total
//     and one item listing per purchase), beside OneBufferedWrite: the same bytes written in
//     one write; counter `page_MB`. The figure is their ratio; aim under 1 s.
//   BackupOf50MB: the backup of a goods database of about 50 MB through its open connection
//     (SQLite's online copy, written beside the target, synced, renamed), beside PlainFileCopy:
//     the file's bytes copied and synced; counter `database_MB`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "CDatabaseHolder.h"
#include "CStockDlg.h"
#include "FeldspinPtr.h"
#include "SappetaPtr.h"
#include "ado/commit_kill.h"
#include "ado/connection_files.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "common_admin/AdminSettings.h"
#include "common_reports/CHtmlReport.h"
#include "common_testing/InstalledFolder.h"
#include "ui/combo_box.h"
#include "ui/dialog.h"
#include "ui/modal_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// An SQL error is printed and the run goes on. One call may carry several statements separated by
// semicolons, as the goods setup does, and SQLite stops at the first that fails.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "");
        sqlite3_free(error);
    }
}

// The one source of the goods' names. The stock update finds its row by this name, so the setup
// and the purchases must both build it here, with i from 0 to 199 for 200 goods.
std::string GoodName(int i) { return "商品" + std::to_string(i); }

// A folder with 200 stock-kept goods, and what else a benchmark puts in its database.
struct Folder {
    // Declared before the path, whose initializer calls it: members are initialized in the order
    // of their declaration.
    process_testing::InstalledFolder folder;
    std::string database = folder.PathOf("Database/Commodity.mdb");

    // Fills the database through a connection of its own and closes it, so the goods are committed
    // before a Holder opens the program's connection on the folder.
    explicit Folder(int goods) {
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        // One transaction for all goods; without it SQLite would commit, and sync, after each
        // INSERT.
        Exec(db, "BEGIN");
        for (int i = 0; i < goods; ++i) {
            char id[8];
            // Padded to three digits, so 7 becomes "007" and the numbers sort as text in their
            // numeric order up to 999.
            std::snprintf(id, sizeof id, "%03d", i);
            // Two rows per good, its description and its stock, which starts at 0. The values are
            // pasted in unescaped, which works because neither the number nor the name contains a
            // quote.
            Exec(db,
                 "INSERT INTO ComTab_CommodityType (CommodityID, CommodityName, UnitName, "
                 "UnitPrice, ChangeStock) VALUES ('" +
                     std::string(id) + "', '" + GoodName(i) + "', '瓶', 25000, -1);" +
                     "INSERT INTO ComTab_Storage (CommodityName, Quantity) VALUES ('" +
                     GoodName(i) + "', 0)");
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

// The goods connection and money formatter, opened as the program opens them.
struct Holder {
    // The holder is one shared object, so only one Holder may live at a time. Declared after its
    // Folder, it is destroyed first and closes the connection while the folder object still
    // exists.
    explicit Holder(const std::string& folder) { theHolder.Open(folder); }
    ~Holder() { theHolder.Close(); }
};

// The purchase dialog filled with 200 items through its item dialog, then its OK timed.
class PurchaseDriver : public ui::ModalDriver {
public:
    // Both results belong to the last purchase dialog that ran; the benchmark reads them after
    // DoModal returns and before the next dialog overwrites them.
    double okSeconds = 0;
    long long okCommits = 0;

    // Serves two dialogs, one nested in the other: the add command sent to the purchase dialog
    // opens the item dialog, which comes back into this method. Whatever is no item dialog is
    // handled as the purchase.
    int RunDialog(CDialog& dialog) override {
        if (auto* item = dynamic_cast<CAddStockItemDlg*>(&dialog)) {
            return item->RunModalLoop([this, item] {
                // The counter runs on over all purchases. Each takes 200 items, so the second
                // starts at 200 % 200 = 0 again and every purchase picks each of the first 200
                // entries once.
                static_cast<CComboBox*>(item->GetDlgItem(IDC_ITEM_COMMODITY))
                    ->SetCurSel(next_++ % 200);
                // The same quantity and price as in the raw reference, where 1.5 is stored as
                // 15000, in ten-thousandths.
                static_cast<QLineEdit*>(item->GetDlgItem(IDC_ITEM_QUANTITY))->setText("3");
                static_cast<QLineEdit*>(item->GetDlgItem(IDC_ITEM_PRICE))->setText("1.5");
                item->SendMessage(WM_COMMAND, IDOK, 0);
            });
        }
        return dialog.RunModalLoop([this, &dialog] {
            // All items are added before the commit count and the clock are read, so filling the
            // dialog enters neither figure.
            for (int i = 0; i < 200; ++i) dialog.SendMessage(WM_COMMAND, IDC_STOCK_ADD, 0);
            // The count keeps running, so the commits of the OK are the difference of two
            // readings. With 7 before and 8 after, the OK made one.
            const long long commits = ado::CommitCount();
            const auto start = Clock::now();
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            okSeconds = Seconds(Clock::now() - start);
            okCommits = ado::CommitCount() - commits;
        });
    }
    // Answers each message with OK and prints its text, so that an unattended run neither waits at
    // a message nor loses what it said.
    int ShowMessageBox(const ui::MessageBoxRequest& request) override {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return IDOK;
    }
    std::optional<std::string> ChooseFile(const ui::FileChoiceRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const ui::FolderChoiceRequest&) override { return {}; }

private:
    int next_ = 0;
};

void PurchaseOkOf200Items(benchmark::State& state) {
    Folder shop(200);
    Holder holder(shop.folder.Path());
    PurchaseDriver driver;
    // The driver is a local of this function, so the previous one must be put back before it goes.
    // That is why a failed purchase leaves the loop with break and not with return.
    ui::ModalDriver* previous = ui::ModalDriver::Install(&driver);
    long long commits = 0;
    for (auto _ : state) {
        CStockDlg dialog;
        if (dialog.DoModal() != IDOK) {
            state.SkipWithError("the purchase was not stored");
            break;
        }
        // Hands over only the seconds of the OK; creating the dialog and adding the items stay out
        // of the figure. This works only together with UseManualTime below.
        state.SetIterationTime(driver.okSeconds);
        commits = driver.okCommits;
    }
    ui::ModalDriver::Install(previous);
    state.counters["commits"] = static_cast<double>(commits);
}
BENCHMARK(PurchaseOkOf200Items)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Writes through its own sqlite3 connection while the program's connection is open on the same
// folder, with every statement prepared once before the loop.
void RawPurchaseOf200Items(benchmark::State& state) {
    Folder shop(200);
    Holder holder(shop.folder.Path());
    sqlite3* db = nullptr;
    sqlite3_open(shop.database.c_str(), &db);
    // Another connection is open on the folder, so a lock is waited for up to 5 seconds before a
    // statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // The journal mode is kept in the database file, but the synchronous level belongs to the
    // connection and has to be set on this one. In WAL mode, FULL syncs the log at every commit.
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=FULL");
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComTab_Stock (StockID, StockDate, Principal, BillID, Vender) "
                       "VALUES (?, 46095.5, '张三', 'B-1', '供应商')",
                       -1, &header, nullptr);
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComTab_StockItem (StockID, CommodityName, Quantity, UnitPrice) "
                       "VALUES (?, ?, 3, 15000)",
                       -1, &item, nullptr);
    sqlite3_stmt* stock = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE ComTab_Storage SET Quantity = Quantity + 3 WHERE CommodityName = ?",
                       -1, &stock, nullptr);
    // Raised before each use, so the first purchase gets 1773400001 and no two iterations share a
    // number.
    int number = 1773400000;
    for (auto _ : state) {
        // Takes the write lock at once, so any wait for it happens here and not at the first
        // INSERT.
        Exec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_int(header, 1, ++number);
        sqlite3_step(header);
        // A statement that has been stepped must be reset before it can be bound again for the
        // next row.
        sqlite3_reset(header);
        for (int i = 0; i < 200; ++i) {
            const std::string name = GoodName(i);
            sqlite3_bind_int(item, 1, number);
            sqlite3_bind_text(item, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
            sqlite3_bind_text(stock, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stock);
            sqlite3_reset(stock);
        }
        // The commit lies inside the timed loop, because its sync is part of what the dialog's OK
        // pays for as well.
        Exec(db, "COMMIT");
    }
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt* statement : {header, item, stock}) sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(RawPurchaseOf200Items)->Unit(benchmark::kMillisecond)->Iterations(10);

// 2,000 purchases of five items each, and the purchase list the report is written from.
struct Purchases {
    // The order of the members matters. The folder must exist before the connection opens on it,
    // and on destruction the list is released before the holder closes the connection it came
    // from.
    Folder shop{200};
    Holder holder{shop.folder.Path()};
    _RecordsetPtr list;
    std::string page = shop.folder.PathOf("BackUp/进货记录报表.htm");

    Purchases() {
        sqlite3* db = nullptr;
        sqlite3_open(shop.database.c_str(), &db);
        Exec(db, "BEGIN");
        for (int i = 0; i < 2000; ++i) {
            // Numbers 60 apart; the last is 1773400000 + 1999 * 60 = 1773519940, still within a
            // 32-bit int.
            const std::string id = std::to_string(1773400000 + i * 60);
            // A hundred purchases fall on each day: i = 150 gives 46096.5, the middle of the
            // second day.
            Exec(db,
                 "INSERT INTO ComTab_Stock (StockID, StockDate, Principal, BillID, Vender) "
                 "VALUES (" +
                     id + ", " + std::to_string(46095.0 + i / 100.0) + ", '张三', 'B" +
                     std::to_string(i) + "', '供应商')");
            // The goods wrap around at 200, so purchase 199 lists goods 199, 0, 1, 2 and 3.
            // Quantities run from 10 to 14 and prices from 15000 to 25000.
            for (int line = 0; line < 5; ++line)
                Exec(db,
                     "INSERT INTO ComTab_StockItem (StockID, CommodityName, Quantity, "
                     "UnitPrice) VALUES (" +
                         id + ", '" + GoodName((i + line) % 200) + "', " +
                         std::to_string(10 + line) + ", " + std::to_string(15000 + line * 2500) +
                         ")");
        }
        // The list below is read through the program's connection, which sees these rows only once
        // they are committed.
        Exec(db, "COMMIT");
        sqlite3_close(db);
        Ibus_StockOPtr purchases;
        com::CreateInstance(CLSID_bus_StockO, purchases);
        // Read once here and handed to each WriteStock call, so this query is not part of the
        // report's time.
        list = purchases.ListByQuery(0, 0, 0, "", "", "", theHolder.m_pConn.get());
    }
};

void PurchaseReportOf2000(benchmark::State& state) {
    Purchases purchases;
    for (auto _ : state) {
        // The writer is made anew in each iteration, so its construction counts in the figure,
        // while the purchases were set up before the loop.
        CHtmlReport writer(theHolder.m_pCurrency, theHolder.m_pConn.get(), theHolder.m_strAppDir);
        if (writer.WriteStock(purchases.list.get(), purchases.page) != 1)
            return state.SkipWithError("the page was not written");
    }
    state.counters["page_MB"] = static_cast<double>(fs::file_size(purchases.page)) / 1e6;
}
BENCHMARK(PurchaseReportOf2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Lets the report write its page once, reads the page back into memory and then times only
// opening, writing and closing a file of the same bytes.
void OneBufferedWrite(benchmark::State& state) {
    Purchases purchases;
    {
        CHtmlReport writer(theHolder.m_pCurrency, theHolder.m_pConn.get(), theHolder.m_strAppDir);
        writer.WriteStock(purchases.list.get(), purchases.page);
    }
    std::string bytes;
    {
        const int fd = ::open(purchases.page.c_str(), O_RDONLY);
        char buffer[1 << 16];
        // Reads in pieces of 64 KiB; the loop ends at the end of the file, where read returns 0,
        // and also on an error, where it returns -1.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        ::close(fd);
    }
    const std::string path = purchases.shop.folder.PathOf("BackUp/reference.htm");
    for (auto _ : state) {
        // Truncated at each opening, so every iteration writes the whole page into an empty file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
    state.counters["page_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(OneBufferedWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

// A goods database of about 50 MB: a year and a half of sales.
struct BigShop {
    Folder shop{200};
    std::string backup = shop.folder.PathOf("BackUp/小卖部数据备份.mdb");

    BigShop() {
        sqlite3* db = nullptr;
        sqlite3_open(shop.database.c_str(), &db);
        Exec(db, "BEGIN");
        sqlite3_stmt* sale = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ComTab_Sell (CheckOutID, PubTitle, DutyID, DutyDate, "
                           "DealTm, CommodityName, UnitPriceAfterDiscount, Quantity, PaymentMode, "
                           "Remark) VALUES (?, '一号店', ?, ?, ?, ?, 25000, 2, 0, '现金')",
                           -1, &sale, nullptr);
        // Ends only on a multiple of 10,000, just after a commit. If the file passes 50,000,000
        // bytes at i = 123,456, the loop still runs on to 130,000.
        for (int i = 0; fs::file_size(shop.database) < 50'000'000 || i % 10000 != 0; ++i) {
            const std::string name = GoodName(i % 200);
            // Three sales share a check-out: i = 0, 1 and 2 get 10000, i = 3 gets 10001.
            sqlite3_bind_int(sale, 1, 10000 + i / 3);
            // The division comes first, so the number moves in steps: 500 sales to a duty, and
            // 28800 seconds, or eight hours, from one duty to the next.
            sqlite3_bind_int(sale, 2, 1773400000 + i / 500 * 28800);
            // Integer division gives the whole day, and the line below divides by 1500.0 to keep
            // the time of day. For i = 2250 the two are 46096 and 46096.5.
            sqlite3_bind_double(sale, 3, 46095.0 + i / 1500);
            sqlite3_bind_double(sale, 4, 46095.0 + i / 1500.0);
            sqlite3_bind_text(sale, 5, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(sale);
            sqlite3_reset(sale);
            if (i % 10000 == 9999) {
                Exec(db, "COMMIT");
                Exec(db, "BEGIN");
            }
        }
        sqlite3_finalize(sale);
        // Ends the transaction begun after the last full batch; one is open here in every case.
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

void BackupOf50MB(benchmark::State& state) {
    BigShop big;
    Holder holder(big.shop.folder.Path());
    com::ComPtr<ado::IConnectionFiles> files;
    // Asks the open connection for its file interface; the pointer stays empty if there is none,
    // which the next line tests.
    com::ComPtr<IUnknown>(theHolder.m_pConn.get()).As(files);
    if (!files) return state.SkipWithError("the connection copies no files");
    for (auto _ : state) {
        if (FAILED(files->CopyTo(com::Bstr(big.backup))))
            return state.SkipWithError("the backup failed");
    }
    state.counters["database_MB"] = static_cast<double>(fs::file_size(big.shop.database)) / 1e6;
}
BENCHMARK(BackupOf50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void PlainFileCopy(benchmark::State& state) {
    BigShop big;
    Holder holder(big.shop.folder.Path());
    for (auto _ : state) {
        // From the second iteration on the target exists, and without the overwrite option
        // copy_file would throw.
        fs::copy_file(big.shop.database, big.backup, fs::copy_options::overwrite_existing);
        // The copy may still sit in the page cache, so it is opened again and synced within the
        // timing, as the backup syncs its own file.
        const int fd = ::open(big.backup.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
    state.counters["database_MB"] = static_cast<double>(fs::file_size(big.shop.database)) / 1e6;
}
BENCHMARK(PlainFileCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The environment must be set before QApplication, which picks its platform when constructed. The
// last argument 0 keeps values the caller has already set.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
