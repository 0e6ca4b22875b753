#include "outputchoice.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_outputchoice.h"

#include <QPushButton>
#include <QtTest>

class TestOutputChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choiceGivesKindAndPath_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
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
        TfrmOutputChoice dialog(QStringLiteral("Session"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Session"));
        QVERIFY(dialog.ui()->rbPreview->isChecked());   // preview is the first offer
        dialog.findChild<QRadioButton *>(button)->setChecked(true);
        // The file name follows the chosen kind.
        dialog.ui()->edtFileName->setText(QStringLiteral("/tmp/out/letter.pdf"));
        dialog.findChild<QRadioButton *>(button)->toggle();
        dialog.findChild<QRadioButton *>(button)->setChecked(true);
        QCOMPARE(int(dialog.Output().Kind), kind);
        QCOMPARE(dialog.Output().Path, path);
        QCOMPARE(dialog.ui()->edtFileName->isEnabled(), !path.isEmpty());
    }

    void fileOutputNeedsAName()
    {
        TfrmOutputChoice dialog{QString()};
        dialog.ui()->rbPdf->setChecked(true);
        dialog.ui()->edtFileName->clear();
        QVERIFY(!dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.ui()->rbPreview->setChecked(true);
        QVERIFY(dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void browseAsksForAFileThroughTheSeam()
    {
        TScriptedDialogs dialogs;
        dialogs.FileAnswers << QStringLiteral("/home/user/report.html");
        TfrmOutputChoice dialog{QString()};
        dialog.ui()->rbHtml->setChecked(true);
        dialog.ui()->btnBrowse->click();
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("save"));
        QCOMPARE(dialog.Output().Path, QStringLiteral("/home/user/report.html"));
    }
};

KAVRO_TEST_MAIN(TestOutputChoice)
#include "tst_outputchoice.moc"
