/*
 * Moves values between a dialog's controls and the program's variables: m_bSaveAndValidate true
 * reads the controls, false fills them. Fetching a control records it as the last one, and a
 * failure puts the focus there, so a DDV check belongs right after the DDX call of its control.
 * Bad input shows a notice and then throws DataExchangeFailure, which ends the exchange; variables
 * written before that keep their new values. An id the dialog lacks throws std::logic_error
 * instead.
 */
#include "ui/data_exchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "control_text.h"
#include "text/gbk.h"
#include "text/money.h"
#include "ui/dialog.h"
#include "ui/edit_limits.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "ui/slider_ctrl.h"

namespace ui {

std::string NoticeEnterInteger() { return "请输入一个整数。"; }

std::string NoticeEnterIntegerBetween(long long minValue, long long maxValue) {
    return "请输入一个在 " + std::to_string(minValue) + " 和 " + std::to_string(maxValue) +
           " 之间的整数。";
}

std::string NoticeEnterPositiveInteger() { return "请输入一个正整数。"; }

std::string NoticeEnterNumber() { return "请输入一个数字。"; }

std::string NoticeEnterNumberBetween(double minValue, double maxValue) {
    char buffer[96];
    // Fifteen significant digits without trailing zeros: limits 0 and 99.5 read as "0" and "99.5".
    std::snprintf(buffer, sizeof buffer, "请输入一个在 %.15g 和 %.15g 之间的数字。", minValue,
                  maxValue);
    return buffer;
}

std::string NoticeEnterNoMoreThan(int maxChars) {
    return "请输入不超过 " + std::to_string(maxChars) + " 个字符。";
}

std::string NoticeEnterCurrency() { return "请输入一个货币值。"; }

}  // namespace ui

namespace {

// Never returns, because Fail throws on every path. Callers rely on this when they use a parsed
// value right after the check without an else. The box comes first, so the focus is set once it
// has been closed.
[[noreturn]] void FailWith(CDataExchange* pDX, const std::string& notice) {
    AfxMessageBox(notice, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Blanks around a number are allowed, anything else after it is not.
std::optional<long long> ParseInteger(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll reports an overflow only through errno and does not clear it on success, so an old
    // value must be removed first.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // No digits at all, as in an empty field, leaves end at begin. strtoll skips leading blanks
    // itself and the loop below skips trailing ones, so " 42 " gives 42 and "42a" gives nothing.
    if (end == begin || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

std::string SavedText(CDataExchange* pDX, int id) {
    return ui::ToUtf8(ui::ControlText(pDX->PrepareEditCtrl(id)));
}

void LoadText(CDataExchange* pDX, int id, const std::string& text) {
    ui::SetControlText(pDX->PrepareEditCtrl(id), ui::ToQString(text));
}

// A text field stores GBK: what it cannot hold is refused as it is typed, not at the save.
void RefuseUnstorable(QWidget* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    // The line edit is null for a combo box that is not editable, and then nothing is installed.
    if (auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
    if (edit != nullptr) ui::RefuseTextWithoutGbk(edit);
}

template <typename Integer>
void ExchangeInteger(CDataExchange* pDX, int id, Integer& value, long long minValue,
                     long long maxValue, const std::string& notice) {
    if (!pDX->m_bSaveAndValidate) {
        LoadText(pDX, id, std::to_string(value));
        return;
    }
    const auto parsed = ParseInteger(SavedText(pDX, id));
    if (!parsed) FailWith(pDX, notice);
    if (*parsed < minValue || *parsed > maxValue) {
        // The full int range stands for "no limit" and gets the plain notice. A short field given
        // 40000 names its limits instead, -32768 and 32767.
        FailWith(pDX, minValue == INT_MIN && maxValue == INT_MAX
                          ? notice
                          : ui::NoticeEnterIntegerBetween(minValue, maxValue));
    }
    // Reached only when both checks passed, so the cast loses nothing and a refused text leaves
    // the variable as it was.
    value = static_cast<Integer>(*parsed);
}

QList<QAbstractButton*> RadioGroup(QWidget* first) {
    auto* button = qobject_cast<QAbstractButton*>(first);
    if (button == nullptr) return {};
    // A button's position in this list is the value DDX_Radio exchanges.
    if (button->group() != nullptr) return button->group()->buttons();
    // Without a button group, the group is the run of radio buttons with consecutive ids.
    QList<QAbstractButton*> group{button};
    QWidget* window = first->window();
    // The run ends at the first id that is missing or is no radio button. With radio buttons 10,
    // 11 and 12 and a label 13, the group has the indexes 0 to 2. Inserting another control's id
    // into the run would cut the group short.
    for (int id = ui::ControlId(first) + 1;; ++id) {
        auto* next = qobject_cast<QRadioButton*>(ui::FindControl(window, id));
        if (next == nullptr) break;
        group << next;
    }
    return group;
}

}  // namespace

CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) {
        throw std::logic_error("the dialog has no control " + std::to_string(id));
    }
    // Recorded only after the control was found, so Fail goes back to a control that exists.
    m_idLastControl = id;
    m_bEditLastControl = false;
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) {
    QWidget* control = PrepareCtrl(id);
    // Must follow PrepareCtrl, which resets the flag.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    // An id of 0 means that no control has been prepared yet. While filling the controls the focus
    // is left alone, but the exception is still thrown.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (QWidget* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->setFocus(Qt::OtherFocusReason);
            // With the whole text selected, the operator's next typing replaces it.
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
        }
    }
    throw DataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bSaveAndValidate) {
        value = SavedText(pDX, id);
    } else {
        LoadText(pDX, id, value);
        // The control is known to exist here, since LoadText would have thrown otherwise.
        RefuseUnstorable(pDX->m_pDlgWnd->GetDlgItem(id));
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeInteger(pDX, id, value, INT_MIN, INT_MAX, ui::NoticeEnterInteger());
}

void DDX_Text(CDataExchange* pDX, int id, short& value) {
    ExchangeInteger(pDX, id, value, SHRT_MIN, SHRT_MAX, ui::NoticeEnterInteger());
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    if (pDX->m_bSaveAndValidate) {
        const auto parsed = ParseInteger(SavedText(pDX, id));
        // Checked in the wider signed type before narrowing: -1 is refused and does not wrap round
        // to a large unsigned value.
        if (!parsed || *parsed < 0 || *parsed > UINT_MAX) {
            FailWith(pDX, ui::NoticeEnterPositiveInteger());
        }
        value = static_cast<UINT>(*parsed);
    } else {
        LoadText(pDX, id, std::to_string(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    if (pDX->m_bSaveAndValidate) {
        const std::string text = SavedText(pDX, id);
        const char* begin = text.c_str();
        char* end = nullptr;
        // The loop over trailing blanks runs only if strtod consumed something, so an empty field
        // is refused.
        const double parsed = std::strtod(begin, &end);
        while (end != begin && (*end == ' ' || *end == '\t')) ++end;
        // strtod also accepts "inf" and "nan", and turns 1e999 into infinity; the isfinite test
        // refuses all three.
        if (end == begin || *end != '\0' || !std::isfinite(parsed)) {
            FailWith(pDX, ui::NoticeEnterNumber());
        }
        value = parsed;
    } else {
        char buffer[40];
        // Fifteen digits show 0.1 as "0.1", where seventeen would show 0.10000000000000001. A
        // value that needs more digits comes back rounded at the next save.
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        LoadText(pDX, id, buffer);
    }
}

void DDX_Currency(CDataExchange* pDX, int id, std::int64_t& units) {
    if (pDX->m_bSaveAndValidate) {
        const auto parsed = text::ParseCurrencyText(SavedText(pDX, id));
        // A text that does not parse leaves units unchanged.
        if (!parsed) FailWith(pDX, ui::NoticeEnterCurrency());
        units = *parsed;
    } else {
        LoadText(pDX, id, text::CurrencyShortText(units));
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(id));
    if (box == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is no check box");
    if (pDX->m_bSaveAndValidate) {
        // 1 is checked, 2 is the partly checked state, 0 is unchecked. In the other direction any
        // value but 1 and 2 unchecks the box.
        value = box->checkState() == Qt::Checked            ? 1
                : box->checkState() == Qt::PartiallyChecked ? 2
                                                            : 0;
    } else {
        box->setCheckState(value == 1   ? Qt::Checked
                           : value == 2 ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
    }
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    const QList<QAbstractButton*> group = RadioGroup(pDX->PrepareCtrl(firstId));
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button of the group is checked.
        value = -1;
        for (qsizetype i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked()) value = static_cast<int>(i);
        }
        return;
    }
    for (qsizetype i = 0; i < group.size(); ++i) {
        // In an exclusive group Qt unchecks the other buttons by itself.
        if (i == value) group[i]->setChecked(true);
    }
    if (value < 0 || value >= group.size()) {
        // None checked: an exclusive group keeps one checked unless exclusivity is lifted.
        for (QAbstractButton* button : group) {
            // A button can be held by its own autoExclusive or by its QButtonGroup. Both are saved
            // and lifted before setChecked(false), which would otherwise have no effect on the
            // checked button, and both are put back afterwards so that the next click selects one
            // button again.
            const bool exclusive = button->autoExclusive();
            QButtonGroup* buttons = button->group();
            const bool groupExclusive = buttons != nullptr && buttons->exclusive();
            button->setAutoExclusive(false);
            if (buttons != nullptr) buttons->setExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(exclusive);
            if (buttons != nullptr) buttons->setExclusive(groupExclusive);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (combo == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is no combo box");
    if (pDX->m_bSaveAndValidate) {
        index = combo->currentIndex();
    } else {
        // An index outside the list selects nothing, so a saved -1 comes back as no selection,
        // even if the list has become shorter since.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
    auto* slider = dynamic_cast<CSliderCtrl*>(pDX->PrepareCtrl(id));
    if (slider == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is no slider");
    if (pDX->m_bSaveAndValidate) {
        value = slider->GetPos();
    } else {
        slider->SetPos(value);
    }
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareEditCtrl(id));
    if (combo == nullptr)
        throw std::logic_error("control " + std::to_string(id) + " is no combo box");
    if (pDX->m_bSaveAndValidate) {
        value = ui::ToUtf8(combo->currentText());
        return;
    }
    RefuseUnstorable(combo);
    // The first entry that begins with the text, ignoring case, as the desk's combo selects.
    const int found = combo->findText(ui::ToQString(value), Qt::MatchStartsWith);
    // Where no entry matches, an editable box shows the text itself and a plain list keeps its
    // selection.
    if (found >= 0) {
        combo->setCurrentIndex(found);
    } else if (combo->isEditable()) {
        combo->setEditText(ui::ToQString(value));
    }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes) {
    if (!pDX->m_bSaveAndValidate) {
        // The limit goes to the control fetched last, so the DDX call of this field must come
        // directly before. On filling, the function limits typing; on saving, it checks the value.
        QWidget* control = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl);
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (auto* combo = qobject_cast<QComboBox*>(control)) edit = combo->lineEdit();
        if (edit != nullptr) ui::LimitEditBytes(edit, static_cast<std::size_t>(maxBytes));
        return;
    }
    const auto gbk = text::TryGbkFromUtf8(value);
    // The length is counted in GBK bytes, where a Chinese character takes two: "中文ab" counts as 6.
    // A text that GBK cannot hold fails as well.
    if (!gbk || gbk->size() > static_cast<std::size_t>(maxBytes)) {
        FailWith(pDX, ui::NoticeEnterNoMoreThan(maxBytes));
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
    // Both limits are allowed values, and nothing is checked while the controls are being filled.
    if (pDX->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
        FailWith(pDX, ui::NoticeEnterIntegerBetween(minValue, maxValue));
    }
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minValue, short maxValue) {
    // Every short fits in an int, so the int check serves unchanged.
    DDV_MinMaxInt(pDX, value, minValue, maxValue);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue) {
    // Compared as unsigned: passed through the int check, a value above INT_MAX would turn
    // negative. The notice takes long long, which holds every UINT.
    if (pDX->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
        FailWith(pDX, ui::NoticeEnterIntegerBetween(minValue, maxValue));
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue) {
    // The limits themselves are accepted, as in the integer checks.
    if (pDX->m_bSaveAndValidate && (value < minValue || value > maxValue)) {
        FailWith(pDX, ui::NoticeEnterNumberBetween(minValue, maxValue));
    }
}
