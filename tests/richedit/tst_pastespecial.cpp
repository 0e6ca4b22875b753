/*
 * Tests the paste-special dialog: it lists the captions of the formats it is given in the same
 * order, selects and focuses the first row, and reports a chosen format once it closes. A choice
 * runs through Dialogs().Exec with a TScriptedDialogs handler. The handler shows the dialog,
 * drives the list by mouse, keys or buttons, and returns the dialog's result in place of a modal
 * loop. cleanup then checks that no top-level window is left visible.
 */
#include "pastespecial.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_pastespecial.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Registering TPasteFormat lets it serve as a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(TPasteFormat)

class TestPasteSpecial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheCaptionsFirstSelected()
    {
        // The captions checked below come in the same order as these five formats, so the list
        // keeps the order it is given.
        TfrmPasteSpecial dialog({TPasteFormat::Native, TPasteFormat::Rtf, TPasteFormat::Html, TPasteFormat::Picture,
                                 TPasteFormat::PlainText});
        dialog.show();
        // Focus is only settled once the window is really exposed, so the hasFocus check must wait
        // for this.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmPasteSpecial"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Paste Special"));
        const QListWidget *list = dialog.ui()->lstFormats;
        QStringList captions;
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        QCOMPARE(captions, (QStringList{"KAVRO document", "Rich Text Format", "HTML", "Picture", "Unformatted text"}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        QVERIFY(list->hasFocus());
        // Even before any click or key, ChosenFormat already answers the format of the selected
        // first row.
        QCOMPARE(dialog.ChosenFormat(), TPasteFormat::Native);
        dialog.close();
    }

    // The format is chosen by OK after a click, by a double click, or by the
    // keyboard; Cancel answers Rejected.
    void answersTheChosenFormat_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("result");
        QTest::addColumn<TPasteFormat>("format");
        // Rows index the three-format list built below: 0 is Rtf, 1 is Html and 2 is PlainText.
        // The cancel row still expects Html, because the clicked row stays chosen even when the
        // dialog is rejected.
        QTest::newRow("first with OK") << "ok" << 0 << int(QDialog::Accepted) << TPasteFormat::Rtf;
        QTest::newRow("last with OK") << "ok" << 2 << int(QDialog::Accepted) << TPasteFormat::PlainText;
        QTest::newRow("double click") << "double" << 1 << int(QDialog::Accepted) << TPasteFormat::Html;
        QTest::newRow("keys") << "keys" << 2 << int(QDialog::Accepted) << TPasteFormat::PlainText;
        QTest::newRow("cancel") << "cancel" << 1 << int(QDialog::Rejected) << TPasteFormat::Html;
    }

    void answersTheChosenFormat()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(int, result);
        QFETCH(TPasteFormat, format);
        TScriptedDialogs dialogs;
        // The handler stands in for exec's event loop. Its -1 answer when the window is never
        // exposed matches no expected result, so the comparison fails.
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmPasteSpecial &>(shown);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return -1;
            QListWidget *list = dialog.ui()->lstFormats;
            if (how == u"keys") {
                // Selection starts on row 0, so pressing Down row times reaches the target. For
                // row 2 that is two presses, landing on PlainText; Return then accepts.
                for (int i = 0; i < row; ++i)
                    QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
                return dialog.result();
            }
            // Mouse events for items go to the list's viewport, at the centre of the item's
            // rectangle in viewport coordinates.
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The double click follows a plain click on the same row; the double click alone
            // closes the dialog with Accepted.
            if (how == u"double")
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            else
                dialog.ui()->buttonBox->button(how == u"ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            return dialog.result();
        };
        TfrmPasteSpecial dialog({TPasteFormat::Rtf, TPasteFormat::Html, TPasteFormat::PlainText});
        // Exec returns whatever the handler answered, which is the dialog's own result.
        QCOMPARE(Dialogs().Exec(dialog), result);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ChosenFormat(), format);
    }

    void noFormatsCannotBeConfirmed()
    {
        // An empty list leaves nothing to choose, so OK must be disabled.
        TfrmPasteSpecial dialog({});
        QCOMPARE(dialog.ui()->lstFormats->count(), 0);
        QVERIFY(!dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void cleanup()
    {
        // Any visible top-level window fails the test, and its objectName is reported.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestPasteSpecial)
#include "tst_pastespecial.moc"
