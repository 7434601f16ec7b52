// What an edit lets the operator type: a limit in GBK bytes and digits only.
//
// A keystroke or a paste that would break either is refused whole, as a full edit refuses it;
// texts the program sets are not checked.
#pragma once

#include <cstddef>

class QLineEdit;

namespace ui {

// 0 removes the limit. A character that GBK cannot hold is refused too, with a beep and a tip
// at the edit that names it.
void LimitEditBytes(QLineEdit* edit, std::size_t maxBytes);
std::size_t EditByteLimit(const QLineEdit* edit);
void SetEditDigitsOnly(QLineEdit* edit, bool digitsOnly);
// Refuses characters GBK cannot hold in an edit without a limit of its own; an edit that has
// another validator (an address, a number) is left to it.
void RefuseTextWithoutGbk(QLineEdit* edit);

}  // namespace ui
