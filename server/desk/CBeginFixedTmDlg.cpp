/*
 * Splits a package charge between stored value and cash and hands the result back in the public
 * members. OnInitDialog fills the controls from the saved defaults; after that, an edit of the
 * charge goes through UpdateData to CalcAndShow, the one place that computes the split. OnOK reads
 * the charge again, recomputes, joins the two pickers into one end time, and saves and closes only
 * after its own time check and CheckFixedTm have both passed. The settlement array is only read,
 * by position: entry 5 is the stored-value payment and entry 7 the actual cash.
 */
#include "CBeginFixedTmDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "common_settings/CorvalaConfig.h"
#include "desk/DeskAmounts.h"
#include "text/money.h"
#include "text/ole_date.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/modal_driver.h"

namespace {

constexpr const char* kSection = "FixedTm Defaults";

// "%Y-%m-%d" or "%H:%M:%S" as written by the dialog; false for anything else.
bool ParseDateText(const std::string& value, DATE& date) {
    text::DateParts parts{};
    char rest = 0;
    // The trailing %c catches leftovers: "2024-05-01" converts three fields and passes,
    // "2024-05-01x" converts four and "2024-05" two, so both are refused. Whether the numbers form
    // a real date is left to PartsToDate.
    if (std::sscanf(value.c_str(), "%d-%d-%d%c", &parts.year, &parts.month, &parts.day, &rest) != 3)
        return false;
    return text::PartsToDate(parts, &date);
}

bool ParseTimeText(const std::string& value, DATE& time) {
    // 1899-12-30 is day zero of the OLE DATE, so the result is only the fraction of a day:
    // "09:30:00" gives about 0.396.
    text::DateParts parts{1899, 12, 30, 0, 0, 0, 0, 0};
    char rest = 0;
    if (std::sscanf(value.c_str(), "%d:%d:%d%c", &parts.hour, &parts.minute, &parts.second,
                    &rest) != 3)
        return false;
    return text::PartsToDate(parts, &time);
}

CDateTimeCtrl* Picker(const CDialog& dialog, int id) {
    return static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id));
}

}  // namespace

CBeginFixedTmDlg::CBeginFixedTmDlg(CServerContext& context, DeskServices& services,
                                   std::int32_t mode, std::string userID, const Settlement& amounts,
                                   CWnd* parent)
    : CDialog(IDD_BEGIN_FIXED_TM, parent),
      context_(context),
      services_(services),
      mode_(mode),
      userID_(std::move(userID)),
      amounts_(amounts) {
    SetWindowText("开始包时段消费");
    auto* grid = new QGridLayout(Dialog());
    auto* charge = new QLineEdit(Dialog());
    ui::SetControlId(charge, IDC_FIXED_CHARGE);
    auto* date = new CDateTimeCtrl(Dialog());
    ui::SetControlId(date, IDC_FIXED_DATE);
    auto* time = new CDateTimeCtrl(Dialog());
    // Seconds are not shown, which is why PickedEndTime clears them instead of passing on a value
    // the operator cannot see.
    time->SetFormat("HH:mm");
    ui::SetControlId(time, IDC_FIXED_TIME);
    grid->addWidget(new QLabel("包时段支付(元)：", Dialog()), 0, 0);
    grid->addWidget(charge, 0, 1, 1, 2);
    grid->addWidget(new QLabel("结束时间：", Dialog()), 1, 0);
    grid->addWidget(date, 1, 1);
    grid->addWidget(time, 1, 2);
    auto label = [this](UINT id) {
        auto* widget = new CColorStatic(Dialog());
        ui::SetControlId(widget, id);
        return widget;
    };
    rsvLabel_ = label(IDC_FIXED_RSV_LABEL);
    rsv_ = label(IDC_FIXED_RSV);
    cashLabel_ = label(IDC_FIXED_CASH_LABEL);
    cash_ = label(IDC_FIXED_CASH);
    grid->addWidget(rsvLabel_, 2, 0);
    grid->addWidget(rsv_, 2, 1, 1, 2);
    grid->addWidget(cashLabel_, 3, 0);
    grid->addWidget(cash_, 3, 1, 1, 2);
    grid->addWidget(new QLabel("注：结算“本次消费”和支付“包时段费用”；\n"
                               "    会员默认使用储值金，储值金不够时支付现金。",
                               Dialog()),
                    4, 0, 1, 3);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("确定", Dialog());
    auto* cancel = new QPushButton("取消", Dialog());
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    row->addWidget(ok);
    row->addWidget(cancel);
    grid->addLayout(row, 5, 0, 1, 3);
}

BOOL CBeginFixedTmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    cashLabel_->SetFontSize(16).SetFontBold(TRUE);
    cash_->SetFontSize(23).SetFontBold(TRUE);
    for (CColorStatic* widget : {rsv_, rsvLabel_, cash_, cashLabel_})
        widget->SetTextColor(desk::kPayColour);

    const CorvalaConfig file(context_.GetCfgPath());
    // A missing or unreadable charge starts as 0. m_cyCharge is a plain integer in CY units, ten
    // thousandths of a yuan, so it can go into a CY without scaling.
    m_cyCharge = text::ParseCurrencyText(file.ReadText(kSection, "Charge", "0", 30)).value_or(0);
    UpdateData(FALSE);
    const DATE now = timekeeping::NowDate();
    DATE date = now, time = now;
    const std::string dateText = file.ReadText(kSection, "Date", "", 30);
    const std::string timeText = file.ReadText(kSection, "Time", "", 30);
    // An empty entry keeps the current time. After a failed parse the value is set again, because
    // the parser writes through its output argument and may have changed it.
    if (!dateText.empty() && !ParseDateText(dateText, date)) date = now;
    if (!timeText.empty() && !ParseTimeText(timeText, time)) time = now;
    Picker(*this, IDC_FIXED_DATE)->SetTime(date);
    Picker(*this, IDC_FIXED_TIME)->SetTime(time);

    CalcAndShow();
    // Connected after UpdateData(FALSE) has filled the field, so the saved charge does not trigger
    // it; the call just above shows the first figures instead. While the typed text is refused by
    // UpdateData, the last valid figures stay on display.
    OnControlNotify(EN_CHANGE, IDC_FIXED_CHARGE, [this] {
        if (UpdateData(TRUE)) CalcAndShow();
    });
    GetDlgItem(IDC_FIXED_CHARGE)->setFocus();
    return FALSE;
}

void CBeginFixedTmDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_FIXED_CHARGE, m_cyCharge);
}

// Recomputes the three result amounts from m_cyCharge and the settlement, then redraws both rows.
// It adds nothing to earlier results, so it can run on every edit and again from OnOK. Outside
// mode 0 each run reads the member's balance anew.
void CBeginFixedTmDlg::CalcAndShow() {
    const std::int64_t charge = m_cyCharge;
    CY shownRsv{0};
    // Mode 0 puts the whole charge on cash and never uses userID_. Other modes draw on the
    // member's stored value first.
    if (mode_ == 0) {
        shownRsv = amounts_[5];
        m_cyCashPart = CY{charge};
        m_cyRsvPart = CY{0};
        m_cyCashTotal = CY{amounts_[7].int64 + charge};
    } else {
        // A failing read counts as no stored value.
        CY remain{0};
        try {
            remain = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                         .GetMoney(userID_, context_.ConnMember.get());
        } catch (const com::ComError&) {
            remain = CY{0};
        }
        // What the settlement itself takes comes off the balance before the package may use it.
        // With 15.00 stored and 5.00 in entry 5, left is 10.00: a charge of 8.00 is covered by
        // stored value, while a charge of 20.00 takes 10.00 from it and, with 3.00 in entry 7,
        // makes the cash total 3.00 + 20.00 - 10.00 = 13.00.
        const std::int64_t left = remain.int64 - amounts_[5].int64;
        if (left >= charge) {
            m_cyRsvPart = CY{charge};
            m_cyCashPart = CY{0};
            m_cyCashTotal = amounts_[7];
            shownRsv = CY{charge};
        } else {
            m_cyRsvPart = CY{left};
            m_cyCashTotal = CY{amounts_[7].int64 + charge - left};
            m_cyCashPart = m_cyCashTotal;
            shownRsv = CY{left};
        }
    }

    // The stored-value row is hidden at exactly zero; the cash row stays visible even then.
    const bool showRsv = shownRsv.int64 != 0;
    rsv_->setVisible(showRsv);
    rsvLabel_->setVisible(showRsv);
    if (showRsv) {
        const auto shown = desk::PayOrChange(shownRsv);
        rsvLabel_->SetText(shown.change ? "储值金退还：" : "储值金支付：")
            .SetTextColor(shown.colour);
        rsv_->SetText(desk::AmountText(context_.CurrencyUtil, shown.amount))
            .SetTextColor(shown.colour);
    }
    const auto cash = desk::PayOrChange(m_cyCashTotal);
    cashLabel_->SetText(cash.change ? "现金找零：" : "现金支付：").SetTextColor(cash.colour);
    cash_->SetText(desk::AmountText(context_.CurrencyUtil, cash.amount)).SetTextColor(cash.colour);
}

// Takes the calendar day from one picker and hour and minute from the other, since each control
// holds a full DATE whose other half is meaningless here. A day of 2024-05-01 and a time of
// 18:45:30 give 2024-05-01 18:45:00.
DATE CBeginFixedTmDlg::PickedEndTime() const {
    DATE date = 0.0, time = 0.0;
    Picker(*this, IDC_FIXED_DATE)->GetTime(date);
    Picker(*this, IDC_FIXED_TIME)->GetTime(time);
    text::DateParts day{}, clock{};
    text::DateToParts(date, &day);
    text::DateToParts(time, &clock);
    day.hour = clock.hour;
    day.minute = clock.minute;
    day.second = 0;
    DATE end = 0.0;
    text::PartsToDate(day, &end);
    return end;
}

void CBeginFixedTmDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Repeated although edits already trigger it, so that the amounts returned rest on the charge
    // just read and on a fresh balance.
    CalcAndShow();
    m_EndTm = PickedEndTime();
    if (m_EndTm <= timekeeping::NowDate()) {
        MessageBox("请正确设置结束时间！", "结束时间无效", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_FIXED_DATE)->setFocus();
        return;
    }
    std::string message;
    // Zero means accepted. Codes 1 and 3 also move the focus to the charge or the time; any other
    // code only shows the message. The dialog stays open in each case.
    const std::int16_t refused = context_.CheckFixedTm(CY{m_cyCharge}, m_EndTm, message);
    if (refused != 0) {
        MessageBox(message, "数据无效", MB_OK | MB_ICONEXCLAMATION);
        if (refused == 1) GetDlgItem(IDC_FIXED_CHARGE)->setFocus();
        if (refused == 3) GetDlgItem(IDC_FIXED_TIME)->setFocus();
        return;
    }
    // Reached only with accepted input, so a refused attempt never replaces the defaults. The date
    // and time formats must match what ParseDateText and ParseTimeText read back.
    profile::ProfileBatch()
        .WriteString(kSection, "Charge", MoneyText(CY{m_cyCharge}))
        .WriteString(kSection, "Date", text::FormatDate(m_EndTm, "%Y-%m-%d"))
        .WriteString(kSection, "Time", text::FormatDate(m_EndTm, "%H:%M:%S"))
        .Commit(context_.GetCfgPath().c_str(), true);
    SpeakDeskAmount(context_, services_, m_cyCashTotal);
    EndDialog(IDOK);
}
