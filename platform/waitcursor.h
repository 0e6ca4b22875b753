#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass for as long as the object lives: for work the user waits for
// on the user-interface thread (writing a PDF, a conversion by LibreOffice).
class TWaitCursor
{
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
