#pragma once

#include <QApplication>

// The application object. An error raised while an event is handled ends
// that event's work and is shown in an error box with the error's own text;
// the program goes on. Its style shows "*" for every character of a password,
// and read-only edits and memos look read-only (TReadOnlyLook).
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows an error caught at an event boundary or a guarded slot. Every
    // handler of the program ends here.
    static void ReportError(const std::exception &error);
    // The same for something thrown that is no std::exception.
    static void ReportUnknownError();
};
