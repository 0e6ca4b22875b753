#pragma once

#include <QObject>

class QWidget;

// Read-only one-line edits, spin boxes and memos are drawn on the window's
// background with normal text, as desktop programs show values that cannot
// be typed into; their text stays selectable and copyable, by mouse and by
// keyboard. The application object installs one of these for every window,
// so a screen only sets its controls read-only and gets the look with it.
class TReadOnlyLook : public QObject
{
    Q_OBJECT
public:
    explicit TReadOnlyLook(QObject *parent = nullptr);

    // Brings the control's look in line with its read-only state; any other
    // widget is left alone.
    static void Apply(QWidget *control);
    // True while the control shows the read-only look.
    static bool Shown(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
