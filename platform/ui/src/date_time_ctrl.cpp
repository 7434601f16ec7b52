/*
 * Exchanges an OLE DATE with a Qt date-time editor, where the display format decides which half
 * GetTime reads from the screen and which it fills in.
 */
#include "ui/date_time_ctrl.h"

#include "text/ole_date.h"
#include "ui/qt_text.h"

CDateTimeCtrl::CDateTimeCtrl(QWidget* parent) : QDateTimeEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    keptTime_ = QTime::currentTime();
}

void CDateTimeCtrl::SetFormat(const std::string& format) {
    setDisplayFormat(ui::ToQString(format));
}

BOOL CDateTimeCtrl::SetTime(DATE value) {
    text::DateParts parts{};
    // A value that cannot be converted leaves both the editor and keptTime_ as they were.
    if (!text::DateToParts(value, &parts)) return FALSE;
    const QDateTime moment(QDate(parts.year, parts.month, parts.day),
                           QTime(parts.hour, parts.minute, parts.second));
    keptTime_ = moment.time();
    setDateTime(moment);
    return TRUE;
}

BOOL CDateTimeCtrl::GetTime(DATE& value) const {
    const QDateTime shown = dateTime();
    const bool showsTime = (displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0;
    // With a date-only format, changing the day keeps the time of the last successful SetTime.
    const QTime time = showsTime ? shown.time() : keptTime_;
    const bool showsDate = (displayedSections() & QDateTimeEdit::DateSections_Mask) != 0;
    // Day zero of an OLE DATE, so 18:00 alone gives 0.75.
    const QDate date = showsDate ? shown.date() : QDate(1899, 12, 30);
    text::DateParts parts{date.year(),   date.month(),  date.day(), time.hour(),
                          time.minute(), time.second(), 0,          0};
    return text::PartsToDate(parts, &value) ? TRUE : FALSE;
}
