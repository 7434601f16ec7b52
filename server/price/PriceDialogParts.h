// The pieces the price dialogs and pages are built from: edits with ids, up-down controls on
// their edits, check boxes and buttons with ids, the OK and Cancel row and the lists' icons.
#pragma once

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "ui/list_ctrl.h"
#include "ui/spin_button_ctrl.h"

class CDialog;
class QHBoxLayout;

namespace price_ui {

QLineEdit* Edit(CDialog& dialog, int id, QWidget* parent = nullptr);
// An up-down control of id stepping edit within [lower, upper].
CSpinButtonCtrl* Spin(CDialog& dialog, int id, QLineEdit* edit, int lower, int upper,
                      QWidget* parent = nullptr);
QCheckBox* Check(CDialog& dialog, int id, const char* text, QWidget* parent = nullptr);
QPushButton* Button(CDialog& dialog, int id, const char* text, QWidget* parent = nullptr);
QHBoxLayout* OkCancelRow(CDialog& dialog);
CListCtrl* List(CDialog& dialog, int id, QWidget* parent = nullptr);

// The icons of the lists: schemes, match conditions, time sections, cumulative times, use
// records, and the test button's.
enum class PriceIcon { Scheme, MatchItem, TmSection, TmSum, UseRecord, Test };
QIcon Icon(PriceIcon which);
// Gives a list a 16 x 16 image list of one icon, owned by the list.
void GiveIcon(CListCtrl* list, PriceIcon which);

// The weekday boxes in the order Monday .. Sunday with their mask bits.
struct WeekdayBox {
    int id;
    const char* text;
    int bit;
};
inline constexpr WeekdayBox kWeekdayBoxes[] = {
    {1122, "周一", 1}, {1123, "周二", 2}, {1124, "周三", 3}, {1018, "周四", 4},
    {1019, "周五", 5}, {1020, "周六", 6}, {1021, "周日", 0},
};

// "%d%%设置项"
std::string RateRowText(int rate);

}  // namespace price_ui
