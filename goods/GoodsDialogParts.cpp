/*
 * Small helpers for dialogs: controls made with an id, a free record number, and writes run in one
 * transaction.
 */
#include "GoodsDialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "com/ptr.h"
#include "ui/wnd.h"

QLineEdit* NewEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    return edit;
}

QLabel* NewStatic(QWidget* parent, int id, const char* text) {
    auto* label = new QLabel(text, parent);
    ui::SetControlId(label, id);
    return label;
}

void AddLabelled(QGridLayout* grid, int row, const char* label, QWidget* control) {
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    grid->addWidget(control, row, 1);
}

// The start itself is tested too: from 5, with 5 and 6 taken, the result is 7.
LONG FirstFreeNumber(LONG from, const std::function<bool(LONG)>& taken) {
    LONG number = from;
    while (taken(number)) ++number;
    return number;
}

void InOneTransaction(_Connection* connection, const std::function<void()>& writes) {
    LONG level = 0;
    // Stays outside the try, so a transaction that never began is not rolled back.
    if (const HRESULT hr = connection->BeginTrans(&level); FAILED(hr)) com::RaiseError(hr);
    try {
        writes();
        if (const HRESULT hr = connection->CommitTrans(); FAILED(hr)) com::RaiseError(hr);
    } catch (...) {
        // The result of the rollback is ignored, so the caller gets the first error.
        connection->RollbackTrans();
        throw;
    }
}
