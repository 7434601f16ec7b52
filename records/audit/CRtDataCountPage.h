// The online audit's occupancy page: today's curve of one cafe's logged-on customers in
// ten-minute steps, from the occupancy files a fetch left in CurData (and their dated copies
// in LineBackup, which can be shown again), with the day's least, greatest and current number.
//
// (1) A pub is shown its own day: of today's files the first (in name order) whose title's part
//     before its first "_" is the pub, the rule the choice was built by.
#pragma once

#include <memory>
#include <string>

#include "CPubDataPage.h"

class CLineChartCtrl;
class CUserCountData;

class CRtDataCountPage : public CPubDataPage {
public:
    enum {
        IDD = 149,
        IDC_CHART = 1000,
        IDC_PUB = 1006,
        IDC_TIME_AXIS = 1008,
        IDC_UPDATE_NOW = 1009,
        IDC_VIEW_HISTORY = 1012,
        IDC_LEAST = 1015,
        IDC_GREATEST = 1016,
        IDC_CURRENT = 1018,
        IDC_HOURS = 1022,
        IDC_TIME = 1023,
        IDC_BOTTOM = 1024,
        IDC_AUTO_UPDATE = 1025,
        IDC_TOP = 1029,
        IDC_MIDDLE = 1030,
    };
    // The chart's client size: a day of 144 steps of 4 pixels.
    static constexpr int kChartWidth = 576;
    static constexpr int kChartHeight = 160;

    CRtDataCountPage();
    ~CRtDataCountPage() override;

    void ShowPub(const std::string& pub) override;
    void OnViewHistory();

    CLineChartCtrl& Chart() const { return *chart_; }

protected:
    BOOL OnInitDialog() override;
    short Fetch() override;
    std::string PubFilePattern() const override;

private:
    // The day drawn, its scale and numbers shown; under the wait cursor when asked.
    void ShowCounts(const CUserCountData& data, bool waitCursor);

    std::unique_ptr<CLineChartCtrl> chart_;
};
