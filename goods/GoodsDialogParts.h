// What the purchase and stock-taking dialogs share: their controls made by id, and the one
// transaction in which a record and its items are stored under a number no record has yet.
#pragma once

#include <functional>

#include "ADODBPtr.h"
#include "com/types.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

QLineEdit* NewEdit(QWidget* parent, int id);
QLabel* NewStatic(QWidget* parent, int id, const char* text);
// A label in the first column of the row, the control in the second.
void AddLabelled(QGridLayout* grid, int row, const char* label, QWidget* control);

// The first number from `from` up that `taken` does not claim.
LONG FirstFreeNumber(LONG from, const std::function<bool(LONG)>& taken);

// Runs `writes` in one transaction of the connection: committed when it returns, rolled back
// when it (or the commit) raises, and the error goes on to the caller.
void InOneTransaction(_Connection* connection, const std::function<void()>& writes);
