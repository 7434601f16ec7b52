// Dialog data exchange: controls to members (save) and members to controls (load), with the
// validations of the class library and its standard notices.
//
// Text limits count the bytes of the GBK form, because the texts end in fixed GBK slots: "at
// most 10" lets 10 ASCII or 5 Chinese characters through, never half a character.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ui/win_types.h"

class CDialog;
class QWidget;

// Thrown by Fail; UpdateData catches it.
class DataExchangeFailure : public std::runtime_error {
public:
    DataExchangeFailure() : std::runtime_error("dialog data exchange failed") {}
};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate);

    // Shows nothing itself: the notice came first. Focuses the last control and throws.
    [[noreturn]] void Fail();
    // The control of the DDX call that comes first; DDV calls act on it.
    QWidget* PrepareCtrl(int id);
    QWidget* PrepareEditCtrl(int id);

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// Edits (QLineEdit, QTextEdit, QPlainTextEdit) and static texts.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
// An amount in 1/10,000 of the unit, shown in its shortest form ("100", "12.5").
void DDX_Currency(CDataExchange* pDX, int id, std::int64_t& units);
// Check boxes: 0, 1, or 2 for the third state.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the checked radio button of the group of firstId, -1 for none.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// Combo boxes: the selected index (-1 for none), or the text.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
// A slider's position; loading clamps it to the slider's range and notifies nobody.
void DDX_Slider(CDataExchange* pDX, int id, int& value);

// At most maxBytes bytes of GBK; on load it limits what can be typed into the edit.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minValue, short maxValue);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);

namespace ui {

// The standard notices (UTF-8).
std::string NoticeEnterInteger();
std::string NoticeEnterIntegerBetween(long long minValue, long long maxValue);
std::string NoticeEnterPositiveInteger();
std::string NoticeEnterNumber();
std::string NoticeEnterNumberBetween(double minValue, double maxValue);
std::string NoticeEnterNoMoreThan(int maxChars);
std::string NoticeEnterCurrency();

}  // namespace ui
