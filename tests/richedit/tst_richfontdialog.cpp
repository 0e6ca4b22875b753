/*
 * Tests the font dialog TfrmRichFont: its controls, how it shows a given character format, that
 * ChangedFormat holds only what the user changed, how the colour is picked, how the size is
 * checked, and how the dialog runs through the dialogs seam. The helpers build sample formats, and
 * TypeSize replaces the text in the size box with key clicks. In these tests, TScriptedDialogs
 * answers a dialog's exec through the handlers in ExecHandlers and records what was asked in
 * Requests and Messages. cleanup runs after each test and fails if any top-level window is still
 * visible, so tests that show the dialog close it themselves.
 */
#include "richfontdialog.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_richfontdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Registering QTextCharFormat lets it be a data column.
Q_DECLARE_METATYPE(QTextCharFormat)

namespace {
QTextCharFormat BoldFormat()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

// A format that sets family, weight, italic, size, colour and underline, used to show that merging
// a change keeps everything else.
QTextCharFormat FullFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Liberation Serif")});
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    format.setFontPointSize(14);
    format.setForeground(QColor(Qt::red));
    format.setFontUnderline(true);
    return format;
}

// Runs any callable on an empty format, so a row's expected value holds only the properties that
// callable sets.
template <typename Setter>
QTextCharFormat Only(Setter setter)
{
    QTextCharFormat format;
    setter(format);
    return format;
}

void TypeSize(TfrmRichFont &dialog, const QString &size)
{
    QLineEdit *edit = dialog.ui()->cmbSize->lineEdit();
    // Selecting all and deleting first makes the typed text replace what the box showed; an empty
    // size leaves the box empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, size);
}
}

class TestRichFontDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The labels are compared with their mnemonic "&" removed.
    void controls()
    {
        TfrmRichFont dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmRichFont"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Font"));
        const Ui::TfrmRichFont *ui = dialog.ui();
        QStringList styles;
        for (int i = 0; i < ui->cmbStyle->count(); ++i)
            styles << ui->cmbStyle->itemText(i);
        QCOMPARE(styles, (QStringList{"Regular", "Italic", "Bold", "Bold Italic"}));
        QVERIFY(ui->cmbSize->isEditable());
        // The list of sizes runs from 8 to 72.
        QCOMPARE(ui->cmbSize->itemText(0), QStringLiteral("8"));
        QCOMPARE(ui->cmbSize->itemText(ui->cmbSize->count() - 1), QStringLiteral("72"));
        QVERIFY(ui->cmbFamily->findText(QStringLiteral("Liberation Sans")) >= 0);
        QCOMPARE(ui->chkUnderline->text().remove('&'), QStringLiteral("Underline"));
        QCOMPARE(ui->chkStrikeOut->text().remove('&'), QStringLiteral("Strike out"));
        QCOMPARE(ui->chkOverline->text().remove('&'), QStringLiteral("Overline"));
        QCOMPARE(ui->chkAllCaps->text().remove('&'), QStringLiteral("All capitals"));
    }

    // The controls show the format, and showing alone changes nothing.
    void showsTheFormat_data()
    {
        QTest::addColumn<QTextCharFormat>("format");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QList<bool>>("effects");   // underline, strike out, overline, all capitals
        // An empty format shows an empty family and size, with the Regular style.
        QTest::newRow("nothing known") << QTextCharFormat() << "" << "Regular" << "" << QList<bool>{false, false, false, false};
        QTest::newRow("full") << FullFormat() << "Liberation Serif" << "Bold Italic" << "14"
                              << QList<bool>{true, false, false, false};
        // A family that is not installed is still shown by its name.
        QTest::newRow("font not installed") << Only([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Nowhere Sans")}); })
                                            << "Nowhere Sans" << "Regular" << "" << QList<bool>{false, false, false, false};
        // A fractional size is shown as "10.5", not rounded.
        QTest::newRow("half size") << Only([](QTextCharFormat &f) { f.setFontPointSize(10.5); })
                                   << "" << "Regular" << "10.5" << QList<bool>{false, false, false, false};
        QTest::newRow("italic") << Only([](QTextCharFormat &f) { f.setFontItalic(true); })
                                << "" << "Italic" << "" << QList<bool>{false, false, false, false};
        QTest::newRow("effects") << Only([](QTextCharFormat &f) {
            f.setFontStrikeOut(true);
            f.setFontOverline(true);
            f.setFontCapitalization(QFont::AllUppercase);
        }) << "" << "Regular" << "" << QList<bool>{false, true, true, true};
    }

    // The dialog must be exposed before its controls are read.
    void showsTheFormat()
    {
        QFETCH(QTextCharFormat, format);
        QFETCH(QString, family);
        QFETCH(QString, style);
        QFETCH(QString, size);
        QFETCH(QList<bool>, effects);
        TfrmRichFont dialog;
        dialog.SetFormat(format);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Ui::TfrmRichFont *ui = dialog.ui();
        QCOMPARE(ui->cmbFamily->currentText(), family);
        QCOMPARE(ui->cmbStyle->currentText(), style);
        QCOMPARE(ui->cmbSize->currentText(), size);
        QCOMPARE((QList<bool>{ui->chkUnderline->isChecked(), ui->chkStrikeOut->isChecked(),
                              ui->chkOverline->isChecked(), ui->chkAllCaps->isChecked()}),
                 effects);
        // The preview shows the same.
        const QFont preview = ui->lblPreview->font();
        // "Bold Italic" starts with "Bold" and ends with "Italic", so both are set on the preview.
        QCOMPARE(preview.bold(), style.startsWith(u"Bold"));
        QCOMPARE(preview.italic(), style.endsWith(u"Italic"));
        if (!family.isEmpty())
            QCOMPARE(preview.families().value(0), family);
        QCOMPARE(preview.overline(), effects.at(2));
        // Showing a format counts as no change.
        QVERIFY(dialog.ChangedFormat().properties().isEmpty());
        dialog.close();
    }

    // Only what the user changed comes back, so that merging it into a
    // selection of mixed formats leaves the rest alone.
    void changedFormatHoldsOnlyTheChanges_data()
    {
        // Rows give the starting format, the user's change encoded as a string, and the only
        // properties ChangedFormat may hold.
        QTest::addColumn<QTextCharFormat>("format");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QTextCharFormat>("expected");
        QTest::newRow("overline on bold") << BoldFormat() << "overline"
                                          << Only([](QTextCharFormat &f) { f.setFontOverline(true); });
        // Unticking underline gives an explicit false, not an absent property, so merging it turns
        // underline off.
        QTest::newRow("underline off") << FullFormat() << "underline"
                                       << Only([](QTextCharFormat &f) { f.setFontUnderline(false); });
        QTest::newRow("strike out") << FullFormat() << "strikeout"
                                    << Only([](QTextCharFormat &f) { f.setFontStrikeOut(true); });
        QTest::newRow("all capitals") << QTextCharFormat() << "allcaps"
                                      << Only([](QTextCharFormat &f) { f.setFontCapitalization(QFont::AllUppercase); });
        QTest::newRow("bold to bold italic") << BoldFormat() << "Bold Italic"
                                             << Only([](QTextCharFormat &f) { f.setFontItalic(true); });
        QTest::newRow("bold to regular") << BoldFormat() << "Regular"
                                         << Only([](QTextCharFormat &f) { f.setFontWeight(QFont::Normal); });
        QTest::newRow("bold italic to italic") << FullFormat() << "Italic"
                                               << Only([](QTextCharFormat &f) { f.setFontWeight(QFont::Normal); });
        QTest::newRow("regular to bold italic") << QTextCharFormat() << "Bold Italic" << Only([](QTextCharFormat &f) {
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
        });
        QTest::newRow("size chosen") << FullFormat() << "size 16"
                                     << Only([](QTextCharFormat &f) { f.setFontPointSize(16); });
        QTest::newRow("size typed") << QTextCharFormat() << "size 10.5"
                                    << Only([](QTextCharFormat &f) { f.setFontPointSize(10.5); });
        // An emptied size changes nothing.
        QTest::newRow("size emptied") << FullFormat() << "size " << QTextCharFormat();
        QTest::newRow("family") << FullFormat() << "family Liberation Mono"
                                << Only([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Liberation Mono")}); });
        // Starting from an empty format stands for a selection whose family differs between runs.
        QTest::newRow("family of a mixed selection") << QTextCharFormat() << "family Liberation Sans"
                                                     << Only([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Liberation Sans")}); });
        // Ticking and then unticking leaves no change.
        QTest::newRow("changed and back") << BoldFormat() << "overline twice" << QTextCharFormat();
    }

    void changedFormatHoldsOnlyTheChanges()
    {
        QFETCH(QTextCharFormat, format);
        QFETCH(QString, change);
        QFETCH(QTextCharFormat, expected);
        TfrmRichFont dialog;
        dialog.SetFormat(format);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Ui::TfrmRichFont *ui = dialog.ui();
        // The change string picks the control; any string that matches no prefix is taken as a
        // style name.
        if (change == u"overline")
            ui->chkOverline->click();
        else if (change == u"overline twice") {
            ui->chkOverline->click();
            ui->chkOverline->click();
        } else if (change == u"underline")
            ui->chkUnderline->click();
        else if (change == u"strikeout")
            ui->chkStrikeOut->click();
        else if (change == u"allcaps")
            ui->chkAllCaps->click();
        else if (change.startsWith(u"size "))
            TypeSize(dialog, change.mid(5));
        else if (change.startsWith(u"family ")) {
            // mid(7) drops the "family " prefix, just as mid(5) above drops "size ".
            const int index = ui->cmbFamily->findText(change.mid(7));
            QVERIFY(index >= 0);
            ui->cmbFamily->setCurrentIndex(index);
        } else
            ui->cmbStyle->setCurrentText(change);
        // The properties must match exactly, with no unchanged property slipping in.
        QCOMPARE(dialog.ChangedFormat().properties(), expected.properties());

        // Merged into a format, the change keeps everything else.
        QTextCharFormat merged = FullFormat();
        // For example, "bold italic to italic" gives only a Normal weight, so the merged format
        // keeps FullFormat's family, size, colour and underline.
        merged.merge(dialog.ChangedFormat());
        QTextCharFormat wanted = FullFormat();
        wanted.merge(expected);
        QCOMPARE(merged, wanted);
        dialog.close();
    }

    void colorIsChosenThroughTheSeam_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    // The handler stands in for the colour dialog: it records the colour the dialog opened at,
    // picks blue, and then accepts or cancels.
    void colorIsChosenThroughTheSeam()
    {
        QFETCH(bool, accept);
        TScriptedDialogs dialogs;
        QColor offered;
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &colors = dynamic_cast<QColorDialog &>(dialog);
            offered = colors.currentColor();
            colors.setCurrentColor(Qt::blue);
            if (accept)
                colors.accept();
            else
                colors.reject();
            return colors.result();
        };
        TfrmRichFont dialog;
        dialog.SetFormat(FullFormat());
        // The button works without the dialog being shown, because the colour dialog never runs
        // for real.
        dialog.ui()->btnColor->click();
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("exec"));
        QCOMPARE(offered, QColor(Qt::red));   // the dialog opens at the text's colour
        if (accept) {
            QCOMPARE(dialog.ChangedFormat().properties(),
                     Only([](QTextCharFormat &f) { f.setForeground(QColor(Qt::blue)); }).properties());
            // Once accepted, blue is both the only change and the preview's text colour.
            QCOMPARE(dialog.ui()->lblPreview->palette().color(QPalette::WindowText), QColor(Qt::blue));
        } else {
            QVERIFY(dialog.ChangedFormat().properties().isEmpty());
        }
    }

    // Rows give the text typed into the size box and whether Ok should be accepted.
    void sizeMustBeANumber_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("number") << "13" << true;
        // An empty size is accepted and keeps the sizes already there.
        QTest::newRow("empty keeps the sizes") << "" << true;
        QTest::newRow("letters") << "big" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("too large") << "5000" << false;
    }

    // A refused size keeps the dialog open with one error message and the typed text; the dialog
    // is then closed so cleanup passes.
    void sizeMustBeANumber()
    {
        QFETCH(QString, size);
        QFETCH(bool, accepted);
        TScriptedDialogs dialogs;
        TfrmRichFont dialog;
        dialog.SetFormat(FullFormat());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TypeSize(dialog, size);
        // Ok is clicked for real, so the dialog's own size check runs.
        dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialogs.Messages().size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
            QCOMPARE(dialog.ui()->cmbSize->currentText(), size);   // kept as typed
            // Closed here because a refused Ok leaves the dialog visible.
            dialog.close();
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    // Dialogs().Exec runs the handler in place of a modal loop, and the handler's result becomes
    // Exec's result.
    void runsThroughTheSeam()
    {
        TScriptedDialogs dialogs;
        // The handler acts as the user: it ticks overline and presses Ok.
        dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &font = dynamic_cast<TfrmRichFont &>(dialog);
            font.ui()->chkOverline->setChecked(true);
            font.ui()->buttonBox->button(QDialogButtonBox::Ok)->click();
            return font.result();
        };
        TfrmRichFont dialog;
        dialog.SetFormat(BoldFormat());
        QCOMPARE(Dialogs().Exec(dialog), int(QDialog::Accepted));
        // The request is recorded under the dialog's object name.
        QCOMPARE(dialogs.Requests.first().text, QStringLiteral("TfrmRichFont"));
        QVERIFY(dialog.ChangedFormat().fontOverline());
    }

    // QTest runs this after each test function; a window left visible fails, and the failure names
    // it by object name.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestRichFontDialog)
#include "tst_richfontdialog.moc"
