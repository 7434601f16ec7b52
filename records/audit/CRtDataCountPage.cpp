/*
 * Shows one pub's customer counts for today as a chart with a scale, an update time and the
 * current, least and greatest numbers. The constructor builds the controls; OnInitDialog adds the
 * curve, may fetch, and refreshes the choice, which leads to ShowPub. ShowPub finds today's file
 * and loads it, and ShowCounts replays its counts through the chart. A history file picked by the
 * user joins the same path at ShowCounts.
 */
#include "CRtDataCountPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

#include "AuditPageParts.h"
#include "CFtpReceiver.h"
#include "CLineChartCtrl.h"
#include "CUserCountData.h"
#include "ui/combo_box.h"
#include "ui/file_dialog.h"
#include "ui/wait_cursor.h"

namespace {

// The format must hold exactly one %d, which the cast to int matches; longer output is cut to fit
// the buffer.
std::string Numbered(const char* format, long number) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(number));
    return text;
}

QLabel* Label(QWidget* parent, int id, const char* text, Qt::Alignment alignment = {}) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // An id of 0 marks a fixed caption that no code addresses later, so it gets no control id.
    if (id != 0) ui::SetControlId(label, id);
    if (alignment) label->setAlignment(alignment);
    return label;
}

}  // namespace

CRtDataCountPage::CRtDataCountPage()
    : CPubDataPage(IDD, "上座率数据", {IDC_PUB, IDC_UPDATE_NOW, IDC_AUTO_UPDATE}) {
    QDialog* window = Dialog();
    auto* column = new QVBoxLayout(window);
    auto* top = new QHBoxLayout;
    top->addWidget(Label(window, 0, "分店名称："));
    // The base class constructor has already created the choice; this page just gives it its
    // place.
    top->addWidget(&PubChoice(), 1);
    top->addWidget(Label(window, IDC_TIME, "最近更新时间：2002/01/23 12:54"), 1);
    column->addLayout(top);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(window, 0, "顾客人数"), 0, 0, 1, 2);
    auto* scale = new QVBoxLayout;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    scale->addWidget(Label(window, IDC_TOP, "48_", right));
    scale->addStretch();
    scale->addWidget(Label(window, IDC_MIDDLE, "24_", right));
    scale->addStretch();
    scale->addWidget(Label(window, IDC_BOTTOM, "0_", right));
    grid->addLayout(scale, 1, 0);
    auto* frame = new QFrame(window);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);  // etched
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(2, 2, 2, 2);
    chart_ = std::make_unique<CLineChartCtrl>(frame);
    QWidget* chart = chart_->Widget();
    ui::SetControlId(chart, IDC_CHART);
    // The size is fixed before OnInitDialog adds the curve, because the chart makes its picture
    // once, with the size the window has at that moment.
    chart->setFixedSize(kChartWidth, kChartHeight);
    inFrame->addWidget(chart);
    grid->addWidget(frame, 1, 1);
    grid->addWidget(Label(window, IDC_HOURS,
                          "0              4              8               12              16   "
                          "           20              24"),
                    2, 1);
    grid->addWidget(Label(window, IDC_TIME_AXIS, "时间(点)", Qt::AlignRight), 3, 1);
    column->addLayout(grid);

    auto* numbers = new QHBoxLayout;
    for (const auto& [id, text] :
         {std::pair{IDC_CURRENT, "当前人数："}, std::pair{IDC_LEAST, "最少人数："},
          std::pair{IDC_GREATEST, "最多人数："}}) {
        numbers->addWidget(Label(window, 0, text));
        auto* edit = new QLineEdit(window);
        edit->setReadOnly(true);
        ui::SetControlId(edit, id);
        numbers->addWidget(edit);
    }
    column->addLayout(numbers);
    auto* bottom = new QHBoxLayout;
    auto* automatic = new QCheckBox("自动更新(一分钟)", window);
    // The id has to equal the one given to the base class above, which registered its command
    // handler under it.
    AttachButton(automatic, IDC_AUTO_UPDATE);
    bottom->addWidget(automatic);
    bottom->addStretch();
    for (const auto& [id, text] : {std::pair{IDC_UPDATE_NOW, "立即更新(&R)"},
                                   std::pair{IDC_VIEW_HISTORY, "查看历史数据(&C)..."}}) {
        auto* button = new QPushButton(QString::fromUtf8(text), window);
        AttachButton(button, static_cast<UINT>(id));
        bottom->addWidget(button);
    }
    column->addLayout(bottom);
    OnCommandId(IDC_VIEW_HISTORY, [this] { OnViewHistory(); });
}

CRtDataCountPage::~CRtDataCountPage() = default;

BOOL CRtDataCountPage::OnInitDialog() {
    CPubDataPage::OnInitDialog();
    // Adds the curve once, even if the page is initialised again, because ShowCounts addresses it
    // as index 0. The bound of 100 lasts until ShowCounts sets the one from the data.
    if (chart_->GetItemCount() == 0) chart_->AddItem(RGB(255, 255, 255), 100, 0);
    // Fetching comes first so that the list is built with the new files. The result is not needed,
    // since older files in the folder are listed either way.
    if (OpenedForThisPage(2)) Fetch();
    RefreshPubList();
    return TRUE;
}

// A new receiver for each fetch reads the account settings again and takes its connection and
// progress window with it when it goes.
short CRtDataCountPage::Fetch() {
    CFtpReceiver receiver(audit::ProgramFolder());
    return receiver.FetchUserCounts(audit::FolderOf("CurData"), audit::FolderOf("LineBackup"));
}

std::string CRtDataCountPage::PubFilePattern() const {
    // Restricts the choice to today's files: were today's key 86400, "*86400.tmp" would match
    // "A_86400.tmp" but not the previous day's "A_0.tmp".
    return "*" + std::to_string(audit::TodayKey()) + ".tmp";
}

void CRtDataCountPage::ShowPub(const std::string& pub) {
    const std::string folder = audit::FolderOf("CurData");
    // This name is used when no listed file belongs to the pub. Otherwise the first match in name
    // order replaces it, so "A_x_86400.tmp" is found for "A" as well.
    std::string path = folder + "/" + pub + "_" + std::to_string(audit::TodayKey()) + ".tmp";
    for (const std::string& name : audit::FilesMatching(folder, PubFilePattern()))
        if (audit::PubOfFile(name) == pub) {  // (1)
            path = folder + "/" + name;
            break;
        }
    CUserCountData data;
    data.Load(path);
    ShowCounts(data, true);
}

void CRtDataCountPage::ShowCounts(const CUserCountData& data, bool waitCursor) {
    // The upper bound has to be set before the counts are replayed, because SetPos clamps each
    // value to it.
    chart_->SetUpper(0, static_cast<ULONG>(data.m_nTop));
    SetDlgItemText(IDC_TOP, Numbered("%d_", data.m_nTop));
    // Integer division drops the half: a top of 49 labels the middle as 24.
    SetDlgItemText(IDC_MIDDLE, Numbered("%d_", data.m_nTop / 2));
    {
        // The optional ties the wait cursor to this block: it is created only on request and ends
        // before the labels are written.
        std::optional<CWaitCursor> wait;
        if (waitCursor) wait.emplace();
        // Each count is one step of 4 pixels, so 100 counts scroll the chart by 400 pixels and
        // push older curves out on the left.
        for (const std::uint16_t count : data.m_Counts) {
            chart_->SetPos(0, count);
            chart_->Advance();
        }
    }
    SetDlgItemText(IDC_TIME, "最近更新时间：" + audit::LocalMinute(data.m_Time));
    SetDlgItemText(IDC_CURRENT, Numbered("%d", data.m_nCurrent));
    SetDlgItemText(IDC_LEAST, Numbered("%d", data.m_nMin));
    SetDlgItemText(IDC_GREATEST, Numbered("%d", data.m_nMax));
}

void CRtDataCountPage::OnViewHistory() {
    CFileDialog dialog(TRUE, "tmp", "",
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       "Nestiva上座率数据备份文件(*.tmp)|*.tmp|", this);
    dialog.m_strInitialDir = audit::FolderOf("LineBackup");
    // Cancelling leaves the chart and the numbers as they were.
    if (dialog.DoModal() != IDOK) return;
    CUserCountData data;
    data.Load(dialog.GetPathName());
    // Neither the pub choice nor the remembered pub changes here, so the next refresh that finds
    // files for today replaces the history view with the selected pub's data.
    ShowCounts(data, false);
}
