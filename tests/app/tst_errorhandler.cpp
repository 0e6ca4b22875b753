#include "query.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QPushButton>
#include <QtTest>

// An error raised while an event is handled is shown with its own text and the program goes on.
class TestErrorHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedStatementIsShownAndProgramGoesOn()
    {
        TTestDatabase db;
        TScriptedDialogs dialogs;
        QPushButton button(QStringLiteral("Run"));
        int clicksHandled = 0;
        bool afterFailure = false;
        QObject::connect(&button, &QPushButton::clicked, &button, [&] {
            ++clicksHandled;
            TQuery query(db.conn);
            query.SetSQL(QStringLiteral("INSERT INTO nosuchtable VALUES (?)"), {1});
            query.ExecSQL();
            afterFailure = true;   // never reached: the rest of the event is abandoned
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicksHandled, 1);
        QVERIFY(!afterFailure);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY(dialogs.Messages().first().text.contains(QStringLiteral("no such table: nosuchtable")));

        // The program goes on: the same button works again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicksHandled, 2);
        QCOMPARE(dialogs.Messages().size(), 2);
    }
};

KAVRO_TEST_MAIN(TestErrorHandler)
#include "tst_errorhandler.moc"
