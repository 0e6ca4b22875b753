/*
 * Builds a guide's printable document from Markdown. It sets a default body font, imports the
 * text, and then restyles every heading and places every picture. Headings get fixed point sizes,
 * margins and an anchor named from their text. Each picture is read from the picture folder by its
 * bare file name. It is then either embedded or linked as a screenshots/ path with its pixel size,
 * shrunk to the text width, centred, and given its alt text as a caption. A missing or unusable
 * picture throws EFileError.
 */
#include "guidedocument.h"

#include "errors.h"
#include "guidesource.h"
#include "pathformessage.h"
#include "richdecorations.h"
#include "richpicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The width in millimetres that a picture may take before FittedSize shrinks it.
constexpr double TextWidthMm = 170;
constexpr double BodyPoints = 10;

double HeadingPoints(int level)
{
    switch (level) {
    case 1: return 20;
    case 2: return 14;
    default: return 11.5;
    }
}

QString PicturePath(const QString &name, const QString &pictureFolder)
{
    // Only the file name of the Markdown reference is kept, so "img/a.png" and "../a.png" both
    // resolve to a.png in the picture folder.
    return QDir(pictureFolder).filePath(QFileInfo(name).fileName());
}

QByteArray ReadPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("The picture \"%1\" of the guide is missing. %2")
                             .arg(PathForMessage(path), file.errorString()));
    return file.readAll();
}

// The picture's size on the page: its own at the screen's resolution, made
// smaller where it would be wider than the text.
QSizeF FittedSize(QSizeF size)
{
    // The text width in pixels. At 96 dpi this is 170 / 25.4 * 96 ≈ 642.5, so a 1285 by 642
    // picture is scaled by 0.5 to about 642.5 by 321, keeping its aspect ratio.
    const double widest = TextWidthMm / 25.4 * RichFormatDpi();
    if (size.width() > widest)
        size *= widest / size.width();
    return size;
}

void StyleHeadings(QTextDocument &doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        blockFormat.setTopMargin(level == 1 ? 0 : 14);
        blockFormat.setBottomMargin(level == 1 ? 18 : 6);
        cursor.setBlockFormat(blockFormat);
        const QString anchor = HeadingAnchor(block.text());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // The importer's relative size would win over the size set here.
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setFontPointSize(HeadingPoints(level));
            format.setFontWeight(QFont::Bold);
            // The anchor the chapters link to, as the HTML help writes it.
            format.setAnchor(true);
            format.setAnchorNames({anchor});
            // Each fragment is reformatted over its own selection with a format derived from its
            // own, so its other character properties such as italics are kept.
            QTextCursor part(&doc);
            part.setPosition(fragment.position());
            part.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            part.setCharFormat(format);
        }
    }
}

struct TPictureAt
{
    int position;
    QTextImageFormat format;
};

QList<TPictureAt> Pictures(const QTextDocument &doc)
{
    QList<TPictureAt> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.charFormat().toImageFormat()});
        }
    }
    return pictures;
}

// The picture at a position of the document, selected.
QTextCursor PictureSelection(QTextDocument &doc, int position)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    // An image takes up one character, so this selects exactly the picture.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor;
}

// A picture's size in pixels, read from its header without decoding it; empty for no picture.
QSize PixelSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // An unreadable or unrecognised picture gives an invalid size, which isEmpty reports as empty.
    return QImageReader(&buffer).size();
}

// The picture's description, in small italics under it.
void AddCaption(QTextCursor cursor, const QString &caption)
{
    if (caption.isEmpty())
        return;
    // The caption becomes a new block after the picture's block, with a centred block format and
    // italic characters of its own rather than the picture's.
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    format.setBottomMargin(8);
    QTextCharFormat chars;
    chars.setFontItalic(true);
    chars.setFontPointSize(BodyPoints - 1);
    cursor.insertBlock(format, chars);
    cursor.insertText(caption);
}

void PlacePictures(QTextDocument &doc, const QString &pictureFolder, TGuidePictures mode)
{
    QList<TPictureAt> pictures = Pictures(doc);
    // From the end, so that the positions before stay where they are.
    std::reverse(pictures.begin(), pictures.end());
    for (const TPictureAt &picture : pictures) {
        const QString path = PicturePath(picture.format.name(), pictureFolder);
        // The file is read in both modes, so a missing picture fails even when the guide only
        // links it; in linked mode the bytes also give the size.
        const QByteArray bytes = ReadPicture(path);
        QTextCursor cursor = PictureSelection(doc, picture.position);
        if (mode == TGuidePictures::Embedded) {
            QString error;
            if (!RichPicture::Insert(cursor, bytes, &error))
                throw EFileError(QStringLiteral("The picture \"%1\" of the guide cannot be used. %2")
                                     .arg(PathForMessage(path), error));
            // The selection is rebuilt after inserting so that it covers the new picture at the
            // same position.
            cursor = PictureSelection(doc, picture.position);
        }
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        if (mode == TGuidePictures::Linked) {
            const QSize pixels = PixelSize(bytes);
            if (pixels.isEmpty())
                throw EFileError(QStringLiteral("The picture \"%1\" of the guide cannot be read.").arg(PathForMessage(path)));
            format.setName(QStringLiteral("screenshots/") + QFileInfo(path).fileName());
            format.setWidth(pixels.width());
            format.setHeight(pixels.height());
        }
        // Both modes end here, so an embedded picture is fitted by whatever width and height its
        // format holds after insertion.
        const QSizeF size = FittedSize(QSizeF(format.width(), format.height()));
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor.setCharFormat(format);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(centred);
        // The caption comes from the alt text in the format the Markdown import stored, not from
        // the rewritten format.
        AddCaption(cursor, picture.format.stringProperty(QTextFormat::ImageAltText));
    }
}

}

void FillGuideDocument(QTextDocument &doc, const QString &markdown, const QString &pictureFolder,
                       TGuidePictures pictures)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(BodyPoints);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    StyleHeadings(doc);
    // StyleHeadings changes only formats, never text, so the picture positions found afterwards
    // match the imported document.
    PlacePictures(doc, pictureFolder, pictures);
}
