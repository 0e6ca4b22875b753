/*
 * Checks CaptureFields, RestoreFields and WatchFields on a form that holds one of each value
 * control. Capture yields a map keyed by object name. A group box, a push button, a line edit
 * without a name and the body editor passed as excluded all leave no entry. Restoring the map into
 * a fresh form with the same names brings every value back unchanged, even past a length limit. A
 * second test presses one key in each watched control and expects the callback to fire, except for
 * the excluded body.
 */
#include "dateedit.h"
#include "labelededit.h"
#include "recoveryfields.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form with one control of each kind a window keeps values in, and a body
// editor that the window snapshots apart.
struct TForm
{
    QWidget form;
    TLabeledEdit *title = new TLabeledEdit(&form);
    // A frame around a control is no value of its own.
    QGroupBox *group = new QGroupBox(&form);
    QPlainTextEdit *memo = new QPlainTextEdit(group);
    TDateEdit *date = new TDateEdit(&form);
    QTimeEdit *time = new QTimeEdit(&form);
    QCheckBox *done = new QCheckBox(&form);
    QComboBox *category = new QComboBox(&form);
    QTextEdit *body = new QTextEdit(&form);
    QPushButton *ok = new QPushButton(&form);
    // This edit has no object name, and no key for it appears in the captured map.
    QLineEdit *unnamed = new QLineEdit(&form);

    TForm()
    {
        title->setObjectName(QStringLiteral("ledtTitle"));
        group->setObjectName(QStringLiteral("gbNotes"));
        memo->setObjectName(QStringLiteral("memText"));
        date->setObjectName(QStringLiteral("dtDate"));
        time->setObjectName(QStringLiteral("dtTime"));
        done->setObjectName(QStringLiteral("cbDone"));
        category->setObjectName(QStringLiteral("cmbCategory"));
        category->setEditable(true);
        category->addItems({QStringLiteral("Referral"), QStringLiteral("School")});
        body->setObjectName(QStringLiteral("reBody"));
        ok->setObjectName(QStringLiteral("btnOk"));
    }
};

}

class TestRecoveryFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every value comes back as typed, however long, in a fresh form.
    void valuesComeBackInAFreshForm()
    {
        TForm typed;
        // The 2000 repeats of mixed scripts test long and non-ASCII text.
        const QString longText = QStringLiteral("Worked on scissor skills; ü € 漢字\n").repeated(2000);
        // The title is limited to 10 characters, yet the full 29-character text is expected back
        // after restore.
        typed.title->setMaxLength(10);
        typed.title->setText(QStringLiteral("A title longer than the limit"));
        typed.memo->setPlainText(longText);
        typed.date->setDate(QDate(2026, 12, 13));
        typed.time->setTime(QTime(14, 35));
        typed.done->setChecked(true);
        typed.category->setEditText(QStringLiteral("Physician letter"));
        typed.body->setPlainText(QStringLiteral("the body"));

        // The body is passed as excluded, so it is absent from the map and stays empty in the
        // fresh form.
        const QVariantMap fields = CaptureFields(&typed.form, {typed.body});
        QCOMPARE(QSet<QString>(fields.keyBegin(), fields.keyEnd()),
                 (QSet<QString>{QStringLiteral("ledtTitle"), QStringLiteral("memText"), QStringLiteral("dtDate"),
                                QStringLiteral("dtTime"), QStringLiteral("cbDone"), QStringLiteral("cmbCategory")}));

        TForm fresh;
        fresh.title->setMaxLength(10);
        // Values are matched to controls by object name, so both forms must use the same names.
        RestoreFields(&fresh.form, fields);
        QCOMPARE(fresh.title->text(), QStringLiteral("A title longer than the limit"));
        QCOMPARE(fresh.memo->toPlainText(), longText);
        QCOMPARE(fresh.date->date(), QDate(2026, 12, 13));
        QCOMPARE(fresh.time->time(), QTime(14, 35));
        QVERIFY(fresh.done->isChecked());
        QCOMPARE(fresh.category->currentText(), QStringLiteral("Physician letter"));
        QCOMPARE(fresh.body->toPlainText(), QString());
    }

    // A change in any watched control is told; the body editor is not watched.
    void changesAreTold_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("told");
        QTest::newRow("labelled edit") << QStringLiteral("title") << true;
        QTest::newRow("memo") << QStringLiteral("memo") << true;
        QTest::newRow("date") << QStringLiteral("date") << true;
        QTest::newRow("tick") << QStringLiteral("done") << true;
        QTest::newRow("combo text") << QStringLiteral("category") << true;
        QTest::newRow("body") << QStringLiteral("body") << false;
    }

    void changesAreTold()
    {
        QFETCH(QString, control);
        QFETCH(bool, told);
        TForm form;
        QObject context;
        int changes = 0;
        // The body is passed as excluded, so typing into it must not call the callback.
        WatchFields(&form.form, &context, [&] { ++changes; }, {form.body});
        form.form.show();
        // The title takes keys through its inner line edit.
        QWidget *target = control == QLatin1String("title") ? static_cast<QWidget *>(form.title->lineEdit())
                          : control == QLatin1String("memo")     ? static_cast<QWidget *>(form.memo)
                          : control == QLatin1String("date")     ? static_cast<QWidget *>(form.date)
                          : control == QLatin1String("done")     ? static_cast<QWidget *>(form.done)
                          : control == QLatin1String("category") ? static_cast<QWidget *>(form.category)
                                                                 : static_cast<QWidget *>(form.body);
        // Space toggles the tick box and Up steps the date; the other controls take a typed "x".
        if (target == form.done)
            QTest::keyClick(target, Qt::Key_Space);
        else if (target == form.date)
            QTest::keyClick(target, Qt::Key_Up);
        else
            QTest::keyClicks(target, QStringLiteral("x"));
        // Any count above zero counts as told, so more than one call per key also passes.
        QCOMPARE(changes > 0, told);
    }
};

KAVRO_TEST_MAIN(TestRecoveryFields)
#include "tst_recoveryfields.moc"
