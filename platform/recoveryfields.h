#pragma once

#include <QList>
#include <QVariantMap>

#include <functional>

class QWidget;

// The values a form's controls hold, read and put back through each control's
// user property (an edit's text, a box's tick, a date picker's date, a memo's
// text), keyed by object name. Controls inside a control (the edit of a
// labelled edit, a date picker's own line) count as part of it; unnamed
// controls, push buttons and the controls listed in `except` (a window's
// document body) are left out.
QVariantMap CaptureFields(const QWidget *form, const QList<const QWidget *> &except = {});
// Puts the values back into the controls of those names; names the form no
// longer has are passed over.
void RestoreFields(QWidget *form, const QVariantMap &fields);
// Calls `changed` whenever one of those controls changes its value, by the user
// or by the program; `context` ends the connections.
void WatchFields(QWidget *form, QObject *context, std::function<void()> changed,
                 const QList<const QWidget *> &except = {});
