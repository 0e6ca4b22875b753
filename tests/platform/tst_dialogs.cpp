/*
 * Checks the global dialog functions in two setups: scripted dialogs that nest, and no dialogs
 * installed at all. For the second setup the test program starts a second copy of itself with
 * AskUninstalled set. main sends that copy straight into ShowError instead of running the tests.
 */
#include "dialogs.h"
#include "scripteddialogs.h"

#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

namespace {
// Set for a second run of this program that asks without installed dialogs.
const char AskUninstalled[] = "KAVRO_TEST_ASK_UNINSTALLED";
}

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void askingWithoutDialogsEndsAtOnce()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(AskUninstalled), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // The child is this same executable; the variable makes its main take the asking branch.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        // Asking must end the child at once, by a crash or a nonzero exit, before its "asked and
        // answered" line is written.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(errors.contains(QStringLiteral("No dialogs are installed")), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("TScriptedDialogs")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("asked and answered")), qPrintable(errors));
    }

    void scriptedDialogsNestAndGiveBackTheSeam()
    {
        TScriptedDialogs outer;
        {
            // While the inner one lives it takes the messages; once it is gone, the outer one
            // receives them again.
            TScriptedDialogs inner;
            ShowError(QStringLiteral("inner"));
            QCOMPARE(inner.Messages().size(), 1);
        }
        ShowWarning(QStringLiteral("outer"));
        QCOMPARE(outer.Messages().size(), 1);
        QCOMPARE(outer.Messages().first().text, QStringLiteral("outer"));
        QCOMPARE(outer.Messages().first().icon, TMsgIcon::Warning);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(AskUninstalled)) {
        // A zero core-file limit keeps the expected crash from leaving a core dump.
        const rlimit noCoreFile = {0, 0};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        ShowError(QStringLiteral("Nobody sees this box."));
        qWarning("asked and answered");
        return 0;
    }
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
