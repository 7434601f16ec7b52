#include "ui/wait_cursor.h"

#include <QApplication>
#include <QCursor>

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

void CWaitCursor::Restore() { QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor)); }
