/*
 * Tests TfrmOutputChoice, the dialog that chooses where a printout goes, through its generated
 * ui() form and Output(). The tests cover the kind and path reported for each radio button, a file
 * name that follows a change of kind but is left alone while typed, an OK button that needs a name
 * for file kinds, and Browse asking for a save file through TScriptedDialogs. Radio buttons are
 * found by object name, so the tables depend on the form's names. Only the typing test shows the
 * dialog, so key clicks reach a visible edit.
 */
#include "outputchoice.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_outputchoice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestOutputChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choiceGivesKindAndPath_data()
    {
        QTest::addColumn<QString>("button");
        // The kind is compared as an int, which keeps the column a plain int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // Printer and preview report an empty path; an empty path also means the name field must
        // be disabled.
        QTest::newRow("printer") << "rbPrinter" << int(TPrintOutput::Printer) << "";
        QTest::newRow("preview") << "rbPreview" << int(TPrintOutput::Preview) << "";
        QTest::newRow("pdf") << "rbPdf" << int(TPrintOutput::PdfFile) << "/tmp/out/letter.pdf";
        QTest::newRow("rtf") << "rbRtf" << int(TPrintOutput::RtfFile) << "/tmp/out/letter.rtf";
        QTest::newRow("html") << "rbHtml" << int(TPrintOutput::HtmlFile) << "/tmp/out/letter.html";
    }

    void choiceGivesKindAndPath()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(QString, path);
        // The constructor's string becomes the window title.
        TfrmOutputChoice dialog(QStringLiteral("Session"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Session"));
        QVERIFY(dialog.ui()->rbPreview->isChecked());   // preview is the first offer
        // The name is set while preview is checked. Each file kind then reports it with that
        // kind's extension, e.g. rbRtf turns letter.pdf into letter.rtf.
        dialog.ui()->edtFileName->setText(QStringLiteral("/tmp/out/letter.pdf"));
        // The file name follows the chosen kind.
        dialog.findChild<QRadioButton *>(button)->setChecked(true);
        QCOMPARE(int(dialog.Output().Kind), kind);
        QCOMPARE(dialog.Output().Path, path);
        // The name field is enabled exactly for the kinds that carry a path.
        QCOMPARE(dialog.ui()->edtFileName->isEnabled(), !path.isEmpty());
    }

    void typedNameIsKeptAsTyped_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        // Each row types a name that may not match the kind's extension, to show typing never
        // rewrites it.
        QTest::newRow("pdf, full name") << "rbPdf" << "/home/me/client.pdf";
        QTest::newRow("pdf, no extension yet") << "rbPdf" << "/home/me/client";
        QTest::newRow("pdf, another extension") << "rbPdf" << "/home/me/client.txt";
        QTest::newRow("rtf, folder with a dot") << "rbRtf" << "/home/me.d/letter.rtf";
        QTest::newRow("html, short extension") << "rbHtml" << "/home/me/page.htm";
    }

    // Typing never changes what is typed: the name is the user's until the kind changes.
    void typedNameIsKeptAsTyped()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        TfrmOutputChoice dialog{QString()};
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // click() goes through the button the way a user would; the name field must be enabled
        // afterwards.
        dialog.findChild<QRadioButton *>(button)->click();
        QLineEdit *edit = dialog.ui()->edtFileName;
        QVERIFY(edit->isEnabled());
        edit->setFocus();
        edit->selectAll();
        // Select-all then Delete empties the field by keys, so the typed name starts from nothing.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // client stays without an extension and client.txt keeps .txt while typed under PDF.
        QCOMPARE(edit->text(), typed);
        QVERIFY(dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted path is exactly the typed text.
        QCOMPARE(dialog.Output().Path, typed);
    }

    void switchingKindsRenamesTheFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // A known extension after the last slash is swapped, whatever its case; a name with none
        // gets one. Empty names and bare folders stay as they are, and preview leaves the name
        // alone.
        QTest::newRow("pdf to rtf") << "rbPdf" << "printout.pdf" << "rbRtf" << "printout.rtf";
        QTest::newRow("pdf to html") << "rbPdf" << "/tmp/out/printout.pdf" << "rbHtml" << "/tmp/out/printout.html";
        QTest::newRow("htm to pdf") << "rbHtml" << "page.htm" << "rbPdf" << "page.pdf";
        QTest::newRow("upper case extension") << "rbRtf" << "LETTER.RTF" << "rbPdf" << "LETTER.pdf";
        QTest::newRow("no extension gets one") << "rbPdf" << "/home/me/client" << "rbRtf" << "/home/me/client.rtf";
        // v2 is not a kind's extension, so it stays part of the name and .rtf is added.
        QTest::newRow("a dot of the name stays") << "rbPdf" << "client.v2" << "rbRtf" << "client.v2.rtf";
        QTest::newRow("a dot of the folder stays") << "rbPdf" << "/home/me.d/client" << "rbHtml"
                                                   << "/home/me.d/client.html";
        QTest::newRow("empty stays empty") << "rbPdf" << "" << "rbRtf" << "";
        QTest::newRow("folder only stays") << "rbPdf" << "/home/me/" << "rbRtf" << "/home/me/";
        QTest::newRow("to preview keeps the name") << "rbPdf" << "printout.pdf" << "rbPreview" << "printout.pdf";
        QTest::newRow("from preview") << "rbPreview" << "printout.rtf" << "rbHtml" << "printout.html";
    }

    // The name follows the kind when the kind changes, and only then.
    void switchingKindsRenamesTheFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, name);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        TfrmOutputChoice dialog{QString()};
        // setChecked alone must trigger the renaming; the dialog is never shown.
        dialog.findChild<QRadioButton *>(from)->setChecked(true);
        dialog.ui()->edtFileName->setText(name);
        // Setting the text must not rename it; only the later kind switch does.
        QCOMPARE(dialog.ui()->edtFileName->text(), name);
        dialog.findChild<QRadioButton *>(to)->setChecked(true);
        QCOMPARE(dialog.ui()->edtFileName->text(), expected);
    }

    void fileOutputNeedsAName()
    {
        TfrmOutputChoice dialog{QString()};
        dialog.ui()->rbPdf->setChecked(true);
        dialog.ui()->edtFileName->clear();
        // A file kind with an empty name disables OK; switching to preview enables it again
        // without a name.
        QVERIFY(!dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.ui()->rbPreview->setChecked(true);
        QVERIFY(dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void browseAsksForAFileThroughTheSeam()
    {
        TScriptedDialogs dialogs;
        // Queued answer for the file dialog that Browse is expected to request.
        dialogs.FileAnswers << QStringLiteral("/home/user/report.html");
        TfrmOutputChoice dialog{QString()};
        dialog.ui()->rbHtml->setChecked(true);
        dialog.ui()->btnBrowse->click();
        // The request is recorded as a save dialog, and the answered path becomes the output path.
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("save"));
        QCOMPARE(dialog.Output().Path, QStringLiteral("/home/user/report.html"));
    }
};

KAVRO_TEST_MAIN(TestOutputChoice)
#include "tst_outputchoice.moc"
