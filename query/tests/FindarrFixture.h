// Findarr on a program folder made by scripts/install.sh: its live databases hold duties the
// server's own hand-over closed at fixed clock times (Asia/Shanghai), with the desk's records
// of each, and the program is started in this process through its real password dialog.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "CDatabaseHolder.h"
#include "CFindarrApp.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "SappetaPtr.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/ui_test.h"

namespace findarr_testing {

// The moments duties were taken over, local time of Asia/Shanghai.
inline constexpr std::time_t kNov20Night = 1795183200;    // 2026-11-20 22:00 "晚班"
inline constexpr std::time_t kNov21Small = 1795192200;    // 2026-11-21 00:30 "夜班"
inline constexpr std::time_t kNov21Morning = 1795219200;  // 2026-11-21 08:00 "早班"
inline constexpr std::time_t kNov21Evening = 1795248000;  // 2026-11-21 16:00 "早班"
inline constexpr std::time_t kDec01Morning = 1796086800;  // 2026-12-01 09:00 "早班"
inline constexpr std::time_t kDec01Evening = 1796115600;  // 2026-12-01 17:00 "中班", still open
inline constexpr std::time_t kNow = 1796119200;           // 2026-12-01 18:00

// One duty the desk ran: when it was taken over, its name, and the cash at its hand-over.
struct Shift {
    std::time_t takenOver;
    const char* name;
    const char* counted;  // the cash counted at its end; nullptr: still open
};

// The desk's records of the duties, written through the business objects on the folder's
// Business and Commodity databases; the duties opened and closed by the control objects'
// hand-over at each duty's clock time.
class DeskDuties {
public:
    explicit DeskDuties(const process_testing::InstalledFolder& folder);
    ~DeskDuties();

    // Takes the duties over in their order; the last stays open unless counted.
    void Run(const std::vector<Shift>& shifts);
    // A day's records of every kind for one duty.
    void AddFullRecords(LONG dutyID, std::time_t day);
    void AddCashIncome(LONG dutyID, std::time_t at, SHORT type, const char* amount);

    _ConnectionPtr business;
    _ConnectionPtr commodity;
    std::string pubTitle;
};

class FindarrProgram : public ui_testing::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetOwner(const std::string& owner) const;
    // The duties of the main scene: two days of November (one late in the evening, one after
    // midnight), a day of December with the open duty.
    void RunMainScene();
    // The program started with the owner's password, its tree filled.
    CMainFrame& Start(const std::string& owner = "boss");
    static void Pump();

    CMainFrame& Frame() const { return *app->Frame(); }
    CTreeCtrl& Tree() const;
    CListCtrl& Upper() const;
    CListCtrl& Lower() const;
    std::string Status() const;
    std::string Caption() const;
    int BannerImage() const;
    int UpperHeight() const;
    // "text/image" of every node, indented by level.
    std::vector<std::string> TreeLines() const;
    // The node of that path of texts ("2026年11月", "21日", "早班", ...); the n-th of equal texts
    // by a trailing "#n".
    HTREEITEM Node(const std::vector<std::string>& path) const;
    // Clicked with the mouse, as the operator chooses it.
    void Click(HTREEITEM item);
    QPoint ScreenPointOf(HTREEITEM item) const;
    static std::vector<std::string> Column(const CListCtrl& list, int column);
    // The second column of the lower list's row named in the first.
    static std::string Row(const CListCtrl& list, const std::string& name);

    timekeeping::ClockGuard clock{kNow};
    process_testing::InstalledFolder folder;
    std::unique_ptr<CFindarrApp> app;
};

}  // namespace findarr_testing
