/*
 * Tests the background dialog (TfrmBackground) and RunBackgroundDialog against a document's root
 * frame format, which holds the background colour, the picture bytes and the picture position as
 * three properties. Helper functions build small in-memory pictures, write them into a temporary
 * directory, and read or set root-frame properties. Each test either drives the dialog directly
 * through Load, LoadPictureFile and Apply, or runs it through RunBackgroundDialog with a
 * TScriptedDialogs object whose queued exec handlers and file answers act for the user. The checks
 * cover what the dialog shows, what the document holds after OK or Cancel, a single undo step, the
 * refusal of unreadable pictures, and round trips through the native format, RTF and PDF.
 */
#include "backgrounddialog.h"
#include "nativeformat.h"
#include "richedit.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"
#include "ui_backgrounddialog.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextFrame>
#include <QtTest>

namespace {

// Encodes a 24 by 16 picture filled with one colour in the named Qt image format, so every
// generated picture yields the "24 × 16 pixels" text the dialog's label is checked for.
QByteArray PictureBytes(const char *kind, const QColor &color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

// Returns the full path of the written file, or an empty string if the file cannot be opened or
// not every byte is written; appliesWhatWasChanged checks for empty before using the path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Returns the root frame format by value, so changes to it reach the document only when set back,
// as SetRoot does.
QTextFrameFormat Root(const QTextDocument &doc)
{
    return doc.rootFrame()->frameFormat();
}

// Copies the current root format and changes one property on it, so setting one background
// property keeps the others already set.
void SetRoot(QTextDocument &doc, int property, const QVariant &value)
{
    QTextFrameFormat root = Root(doc);
    root.setProperty(property, value);
    // setFrameFormat replaces the whole format, which is why the existing format is modified
    // rather than a fresh one being built.
    doc.rootFrame()->setFrameFormat(root);
}

// The three root-frame properties that make up the background; undo and round-trip checks compare
// exactly these.
const QList<int> BackgroundProperties = {RichText::DocumentBackgroundColor, RichText::DocumentBackgroundPicture,
                                         RichText::DocumentBackgroundPosition};

}

class TestBackgroundDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function: a top-level widget that is still visible means a dialog was
    // left open, and its object name is reported.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    // Loads a document with all three background properties into a dialog and checks the controls,
    // then checks that removing the picture disables the position choice and the remove button.
    void showsTheDocumentsBackground()
    {
        QTextDocument doc;
        SetRoot(doc, RichText::DocumentBackgroundColor, QColor(250, 240, 200));
        SetRoot(doc, RichText::DocumentBackgroundPicture, PictureBytes("PNG", Qt::blue));
        // The position is stored as the enum's int value, and the combo box must show the matching
        // text.
        SetRoot(doc, RichText::DocumentBackgroundPosition, int(RichText::TBackgroundPosition::Stretched));
        TfrmBackground dialog;
        dialog.Load(doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmBackground"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Background"));
        QVERIFY(dialog.ui()->rbColor->isChecked());
        QCOMPARE(dialog.ui()->lblPictureName->text(), QStringLiteral("Picture of 24 × 16 pixels"));
        QCOMPARE(dialog.ui()->cmbPosition->currentText(), QStringLiteral("Stretched"));
        QVERIFY(dialog.ui()->cmbPosition->isEnabled());
        QVERIFY(dialog.ui()->btnRemovePicture->isEnabled());
        // The preview is the page: stretched blue over it.
        const QImage preview = dialog.ui()->lblPreview->pixmap().toImage();
        // A stretched picture covers the whole preview, so the centre pixel must be pure blue and
        // not the background colour.
        QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::blue));

        // Only the dialog changes here; Apply is never called, so the document keeps its picture.
        dialog.ui()->btnRemovePicture->click();
        QCOMPARE(dialog.ui()->lblPictureName->text(), QStringLiteral("No picture"));
        QVERIFY(!dialog.ui()->cmbPosition->isEnabled());
        QVERIFY(!dialog.ui()->btnRemovePicture->isEnabled());
        dialog.close();
    }

    // What the user does on the shown dialog, and what the document holds after OK.
    void appliesWhatWasChanged_data()
    {
        QTest::addColumn<QColor>("startColor");      // invalid: none
        QTest::addColumn<bool>("startPicture");
        QTest::addColumn<int>("startPosition");      // -1: none
        QTest::addColumn<QString>("colorAction");    // keep, none, pick
        QTest::addColumn<QString>("pictureAction");  // keep, load, remove
        QTest::addColumn<int>("position");           // -1: left alone
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("picture");        // none, start, loaded
        QTest::addColumn<QVariant>("storedPosition");
        // An invalid QColor means no colour, and colorProperty of an absent property also returns
        // an invalid QColor, so the "none" rows compare equal.
        const QColor none;
        const QColor red(200, 0, 0);
        // Must equal the colour the nested colour-dialog handler sets in appliesWhatWasChanged.
        const QColor picked(200, 220, 255);
        QTest::newRow("colour on a plain document") << none << false << -1 << "pick" << "keep" << -1 << picked
                                                    << "none" << QVariant();
        // Clicking rbNoColor removes the red entirely instead of storing some other colour.
        QTest::newRow("colour taken away") << red << false << -1 << "none" << "keep" << -1 << none << "none"
                                           << QVariant();
        // From a plain document, loading a picture and choosing index 1 stores position 1.
        QTest::newRow("picture centred") << none << false << -1 << "keep" << "load" << 1 << none << "loaded"
                                         << QVariant(1);
        QTest::newRow("picture replaced, colour kept") << red << true << 3 << "keep" << "load" << -1 << red
                                                       << "loaded" << QVariant(3);
        // Removing the picture leaves the stored position 2 in place.
        QTest::newRow("picture removed") << red << true << 2 << "keep" << "remove" << -1 << red << "none"
                                         << QVariant(2);
        // Choosing index 0 from position 3 removes the position property instead of storing 0, so
        // the expected value is an invalid QVariant.
        QTest::newRow("back to tiled") << none << true << 3 << "keep" << "keep" << 0 << none << "start"
                                       << QVariant();
    }

    // Builds the start document from the row, runs the dialog with a handler that performs the
    // row's actions, then checks the three properties and that one undo restores the start.
    void appliesWhatWasChanged()
    {
        QFETCH(QColor, startColor);
        QFETCH(bool, startPicture);
        QFETCH(int, startPosition);
        QFETCH(QString, colorAction);
        QFETCH(QString, pictureAction);
        QFETCH(int, position);
        QFETCH(QColor, color);
        QFETCH(QString, picture);
        QFETCH(QVariant, storedPosition);

        QTemporaryDir dir;
        // The two pictures differ in format and colour, so the stored bytes show which one the
        // document holds.
        const QByteArray startBytes = PictureBytes("PNG", Qt::green);
        const QByteArray loadedBytes = PictureBytes("JPEG", Qt::yellow);
        const QString loadedPath = WriteFile(dir, QStringLiteral("paper.jpg"), loadedBytes);
        QVERIFY(!loadedPath.isEmpty());

        TRichEdit editor;
        editor.setPlainText(QStringLiteral("Text"));
        QTextDocument &doc = *editor.document();
        if (startColor.isValid())
            SetRoot(doc, RichText::DocumentBackgroundColor, startColor);
        if (startPicture)
            SetRoot(doc, RichText::DocumentBackgroundPicture, startBytes);
        if (startPosition >= 0)
            SetRoot(doc, RichText::DocumentBackgroundPosition, startPosition);
        const QTextFrameFormat before = Root(doc);
        // Counted after the start state is set, so the check below measures only what the dialog
        // adds.
        const int undoSteps = doc.availableUndoSteps();

        TScriptedDialogs dialogs;
        // The first queued handler answers the background dialog, and the value it returns becomes
        // that exec's result.
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmBackground &>(shown);
            dialog.show();
            if (colorAction == u"none") {
                dialog.ui()->rbNoColor->click();
            } else if (colorAction == u"pick") {
                // The colour dialog's handler is queued only here, inside the first handler, so it
                // answers the QColorDialog that btnColor opens next.
                dialogs.ExecHandlers << [&](QDialog &colors) {
                    dynamic_cast<QColorDialog &>(colors).setCurrentColor(QColor(200, 220, 255));
                    colors.accept();
                    return colors.result();
                };
                dialog.ui()->btnColor->click();
            }
            if (pictureAction == u"load") {
                // The queued path answers the open-file request that btnPicture makes.
                dialogs.FileAnswers << loadedPath;
                dialog.ui()->btnPicture->click();
                // If the label does not name the loaded file, the handler rejects, so
                // RunBackgroundDialog returns false and the QVERIFY below fails.
                if (dialog.ui()->lblPictureName->text() != QStringLiteral("paper.jpg (24 × 16 pixels)"))
                    return int(QDialog::Rejected);
            } else if (pictureAction == u"remove") {
                dialog.ui()->btnRemovePicture->click();
            }
            if (position >= 0)
                dialog.ui()->cmbPosition->setCurrentIndex(position);
            // Closes through the button box's OK button; the handler then returns whatever result
            // that click leaves on the dialog.
            dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        };
        QVERIFY(RunBackgroundDialog(&editor));
        // None of the actions may have raised a message.
        QVERIFY(dialogs.Messages().isEmpty());

        const QTextFrameFormat after = Root(doc);
        QCOMPARE(after.colorProperty(RichText::DocumentBackgroundColor), color);
        // Maps the row's picture column to bytes: "start" is the green PNG, "loaded" is the yellow
        // JPEG, and "none" is empty, which matches an absent property.
        const QByteArray expectedPicture = picture == u"start" ? startBytes : picture == u"loaded" ? loadedBytes
                                                                                                    : QByteArray();
        QCOMPARE(after.property(RichText::DocumentBackgroundPicture).toByteArray(), expectedPicture);
        QCOMPARE(after.property(RichText::DocumentBackgroundPosition), storedPosition);
        // One step of the undo takes all of it back.
        QCOMPARE(doc.availableUndoSteps(), undoSteps + 1);
        doc.undo();
        for (int property : BackgroundProperties)
            QCOMPARE(Root(doc).property(property), before.property(property));
    }

    // OK with nothing changed must add no undo step; Cancel after a change must keep the colour
    // and make RunBackgroundDialog return false.
    void okWithoutChangesLeavesTheDocumentAlone()
    {
        TRichEdit editor;
        SetRoot(*editor.document(), RichText::DocumentBackgroundColor, QColor(Qt::cyan));
        const int undoSteps = editor.document()->availableUndoSteps();
        TScriptedDialogs dialogs;
        // Accepts without touching any control.
        dialogs.ExecHandlers << [](QDialog &shown) {
            shown.accept();
            return shown.result();
        };
        QVERIFY(RunBackgroundDialog(&editor));
        QCOMPARE(editor.document()->availableUndoSteps(), undoSteps);
        QCOMPARE(Root(*editor.document()).colorProperty(RichText::DocumentBackgroundColor), QColor(Qt::cyan));

        dialogs.ExecHandlers << [](QDialog &shown) {
            dynamic_cast<TfrmBackground &>(shown).ui()->rbNoColor->click();
            // The colour is switched off before rejecting, so the test shows that a change made in
            // the dialog is dropped on Cancel.
            shown.reject();
            return shown.result();
        };
        QVERIFY(!RunBackgroundDialog(&editor));
        QCOMPARE(Root(*editor.document()).colorProperty(RichText::DocumentBackgroundColor), QColor(Qt::cyan));
    }

    // Each row writes a file under the given name, and the label must show that name with the
    // pixel size.
    void acceptsEachPictureKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("PNG") << "a.png" << PictureBytes("PNG", Qt::red) << "a.png (24 × 16 pixels)";
        QTest::newRow("JPEG") << "b.jpeg" << PictureBytes("JPEG", Qt::red) << "b.jpeg (24 × 16 pixels)";
        QTest::newRow("BMP") << "c.bmp" << PictureBytes("BMP", Qt::red) << "c.bmp (24 × 16 pixels)";
        // Qt writes no GIF: a one-pixel file by hand.
        QTest::newRow("GIF") << "d.gif"
                             << QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c"
                                                    "00000000010001000002024401003b")
                             << "d.gif (1 × 1 pixels)";
        // The kind is told by the bytes, not by the name.
        QTest::newRow("PNG named .bmp") << "e.bmp" << PictureBytes("PNG", Qt::red) << "e.bmp (24 × 16 pixels)";
    }

    // Calls LoadPictureFile directly, with no file dialog, and requires Apply to store the file's
    // bytes unchanged, so a PNG named .bmp stays PNG bytes.
    void acceptsEachPictureKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        TfrmBackground dialog;
        // Records any message that LoadPictureFile raises; none is expected.
        TScriptedDialogs dialogs;
        QVERIFY(dialog.LoadPictureFile(WriteFile(dir, name, bytes)));
        QVERIFY(dialogs.Messages().isEmpty());
        QCOMPARE(dialog.ui()->lblPictureName->text(), shown);
        QTextDocument doc;
        dialog.Apply(doc);
        QCOMPARE(Root(doc).property(RichText::DocumentBackgroundPicture).toByteArray(), bytes);
    }

    // A file that is no picture of a kind the background takes is refused
    // with a message; the picture chosen before stays.
    void unreadablePictureKeepsThePrevious_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");   // empty: no such file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "gone.png" << QByteArray() << "No such file";
        QTest::newRow("text") << "notes.png" << QByteArray("just some words\n") << "no PNG, JPEG, BMP or GIF";
        // An empty reason is contained in any string, so for a cut-off PNG only the message's
        // fixed parts are checked.
        QTest::newRow("cut-off PNG") << "half.png" << PictureBytes("PNG", Qt::red).left(40) << "";
        QTest::newRow("other kind") << "drawing.svg"
                                    << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>")
                                    << "no PNG, JPEG, BMP or GIF";
    }

    // Starts from a document with a magenta BMP, tries to load the row's file through btnPicture,
    // then checks for one error message and that both the label and the applied bytes still hold
    // the earlier picture.
    void unreadablePictureKeepsThePrevious()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // For the missing-file row nothing is written, so the path names a file that does not
        // exist in the temporary directory.
        const QString path = bytes.isEmpty() ? dir.filePath(name) : WriteFile(dir, name, bytes);
        QTextDocument doc;
        const QByteArray previous = PictureBytes("BMP", Qt::magenta);
        SetRoot(doc, RichText::DocumentBackgroundPicture, previous);
        TfrmBackground dialog;
        dialog.Load(doc);
        TScriptedDialogs dialogs;
        dialogs.FileAnswers << path;
        dialog.ui()->btnPicture->click();

        // The first request must be the open-file dialog, which is answered from FileAnswers.
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("open"));
        QCOMPARE(dialogs.Messages().size(), 1);
        const TScriptedDialogs::TRequest message = dialogs.Messages().first();
        QCOMPARE(message.icon, TMsgIcon::Error);
        QVERIFY2(message.text.startsWith(QStringLiteral("The picture \"")) && message.text.contains(name)
                     && message.text.contains(QStringLiteral("could not be read: ")) && message.text.contains(reason),
                 qPrintable(message.text));
        // Still 24 × 16 pixels: the label describes the magenta picture from Load, not the refused
        // file.
        QCOMPARE(dialog.ui()->lblPictureName->text(), QStringLiteral("Picture of 24 × 16 pixels"));
        // Applying onto the same document must leave the earlier bytes there.
        dialog.Apply(doc);
        QCOMPARE(Root(doc).property(RichText::DocumentBackgroundPicture).toByteArray(), previous);
    }

    // The dialog's results travel through the native format and RTF, and print.
    void backgroundSurvivesFilesAndPrints()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, QStringLiteral("paper.bmp"), PictureBytes("BMP", QColor(0, 90, 0)));
        TRichEdit editor;
        editor.setPlainText(QStringLiteral("On a green page"));
        TScriptedDialogs dialogs;
        // The handler picks a pale green colour, loads the dark green BMP, chooses the centred
        // position and accepts.
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmBackground &>(shown);
            dialogs.ExecHandlers << [](QDialog &colors) {
                dynamic_cast<QColorDialog &>(colors).setCurrentColor(QColor(230, 255, 230));
                colors.accept();
                return colors.result();
            };
            dialog.ui()->btnColor->click();
            dialogs.FileAnswers << path;
            dialog.ui()->btnPicture->click();
            dialog.ui()->cmbPosition->setCurrentIndex(int(RichText::TBackgroundPosition::Centered));
            // Accepts directly here, unlike appliesWhatWasChanged, which clicks OK.
            dialog.accept();
            return dialog.result();
        };
        QVERIFY(RunBackgroundDialog(&editor));
        const QTextFrameFormat set = Root(*editor.document());
        QVERIFY(set.hasProperty(RichText::DocumentBackgroundPicture));

        TRichEdit native;
        QString error;
        // Native round trip: the editor's bytes are loaded into a second editor.
        QVERIFY2(native.LoadNative(editor.NativeBytes(), &error), qPrintable(error));
        QByteArray rtf;
        QBuffer out(&rtf);
        out.open(QIODevice::WriteOnly);
        // RTF round trip through memory: written from the edited document, then read into a fresh
        // document.
        QVERIFY(TRtfWriter().write(&out, editor.document()));
        QBuffer in(&rtf);
        in.open(QIODevice::ReadOnly);
        QTextDocument fromRtf;
        TRtfReader reader;
        QVERIFY2(reader.read(&in, &fromRtf), qPrintable(reader.errorString()));
        // Both reloaded documents must carry the same three properties as the edited one; an
        // absent property compares equal only when it is absent on both sides.
        for (const QTextDocument *back : {static_cast<const QTextDocument *>(native.document()),
                                          static_cast<const QTextDocument *>(&fromRtf)}) {
            for (int property : BackgroundProperties)
                QCOMPARE(Root(*back).property(property), set.property(property));
        }

        // The native bytes are read into the PDF exporter's view and exported to the temporary
        // directory, then rendered back with QPdfDocument.
        TRichViewPDF pdf;
        QBuffer bytes;
        bytes.setData(editor.NativeBytes());
        bytes.open(QIODevice::ReadOnly);
        QVERIFY(ReadNative(&bytes, &pdf.RichView()));
        const QString pdfPath = dir.filePath(QStringLiteral("background.pdf"));
        pdf.Export(pdfPath);
        QPdfDocument printed;
        QCOMPARE(printed.load(pdfPath), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 1);
        // The page's corner shows the colour, its middle the centred picture.
        const QImage page = printed.render(0, QSize(210, 297));
        // The corner must be close to the picked (230, 255, 230), with room for rendering
        // differences.
        QVERIFY(page.pixelColor(3, 3).green() >= 250 && page.pixelColor(3, 3).red() >= 220);
        const QColor middle = page.pixelColor(105, 148);
        // The middle must be close to the dark green (0, 90, 0) picture; the loose limits allow
        // for scaling and colour conversion.
        QVERIFY2(middle.green() < 130 && middle.red() < 40, qPrintable(middle.name()));
    }
};

KAVRO_TEST_MAIN(TestBackgroundDialog)
#include "tst_backgrounddialog.moc"
