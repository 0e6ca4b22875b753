#include "application.h"

#include "dialogs.h"
#include "errors.h"
#include "readonlylook.h"

#include <QProxyStyle>
#include <QStyle>

namespace {
// Room on each side of a tab's caption, in pixels: about half the platform
// style's, so that screens with many long captions show them all side by side.
constexpr int TabCaptionPadding = 6;

// The platform's style with the program's own password character, so that
// every password box of every window shows "*", and compact tabs.
class TProgramStyle : public QProxyStyle
{
public:
    explicit TProgramStyle(const QString &baseStyle)
        : QProxyStyle(baseStyle)
    {
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 2 * TabCaptionPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
}

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Built on the style Qt chose (or the one asked for with -style); the application owns it.
    setStyle(new TProgramStyle(style()->name()));
    // Every read-only edit and memo of every window looks read-only.
    installEventFilter(new TReadOnlyLook(this));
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
