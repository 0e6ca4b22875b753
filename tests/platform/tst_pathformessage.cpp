/*
 * Checks that PathForMessage leaves the short paths in its rows unchanged, including one of 161
 * code units. Longer paths become their first and last 80 code units joined by an ellipsis. A
 * surrogate pair that the cut would split is dropped whole.
 */
#include "pathformessage.h"

#include <QtTest>

class TestPathForMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");

        const QString a80(80, u'a');
        const QString z80(80, u'z');
        QTest::newRow("short path as it is") << "/home/jane/KAVRO.kdb" << "/home/jane/KAVRO.kdb";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("161 characters as they are") << a80 + u'm' + z80 << a80 + u'm' + z80;
        // 162 = 80 + 2 + 80, so the two middle characters give way to a single ellipsis.
        QTest::newRow("162 characters lose two") << a80 + "mn" + z80 << a80 + u'\u2026' + z80;
        // "/data/" is 6 code units, so 74 x make the kept start 80; 70 x and the 10 of
        // "/KAVRO.kdb" make the kept end 80.
        QTest::newRow("five million keep start and end")
            << "/data/" + QString(5'000'000, u'x') + "/KAVRO.kdb"
            << "/data/" + QString(74, u'x') + u'\u2026' + QString(70, u'x') + "/KAVRO.kdb";
        // A character outside the basic plane is two code units; it is kept or dropped whole.
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        // The pair takes units 80 and 81, so a cut at 80 would split it; only the 79 a are kept.
        QTest::newRow("surrogate pair at the cut of the start")
            << QString(79, u'a') + clef + QString(100, u'b') + z80
            << QString(79, u'a') + u'\u2026' + z80;
        // The last 80 units would begin with the pair's second half, so the pair goes and 79 z
        // remain.
        QTest::newRow("surrogate pair at the cut of the end")
            << a80 + QString(100, u'b') + clef + QString(79, u'z')
            << a80 + u'\u2026' + QString(79, u'z');
    }

    void shortened()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(PathForMessage(path), shown);
    }
};

QTEST_GUILESS_MAIN(TestPathForMessage)
#include "tst_pathformessage.moc"
