#include "application.h"

#include "dialogs.h"
#include "errors.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        ReportUnknownError();
    }
    return false;
}

void TApplication::ReportError(const std::exception &error)
{
    if (const auto *kavroError = dynamic_cast<const EKavroError *>(&error))
        ShowError(kavroError->text());
    else
        ShowError(QString::fromLocal8Bit(error.what()));
}

void TApplication::ReportUnknownError()
{
    ShowError(QStringLiteral("An unexpected error occurred."));
}
