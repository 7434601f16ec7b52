// A date or time picker whose value is an OLE DATE.
//
// A picker that shows only the date keeps the time of day it was given, so a value read back
// carries the time at which the picker was set.
#pragma once

#include <QDateTime>
#include <QDateTimeEdit>

#include <string>

#include "ui/win_types.h"

class CDateTimeCtrl : public QDateTimeEdit {
public:
    explicit CDateTimeCtrl(QWidget* parent = nullptr);

    // Qt's format letters: "yyyy-MM-dd" (the short date, the default), "HH:mm", ...
    void SetFormat(const std::string& format);
    BOOL SetTime(DATE value);
    // False when the picker holds no valid date.
    BOOL GetTime(DATE& value) const;

private:
    QTime keptTime_;
};
