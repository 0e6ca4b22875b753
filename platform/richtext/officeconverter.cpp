/*
 * Turns files of other formats into a QTextDocument and back. AddFormats builds two pairs of
 * parallel lists, captions with extensions and their kinds, and a list index is both the file
 * dialog's filter entry and the kind it selects. Import reads the whole file first, then decodes
 * or converts it according to the kind: RTF through TRtfReader, HTML, Markdown and text through
 * QTextDocument's own setters, and Word or ODT through LibreOffice into RTF. Export builds the
 * complete output in memory and hands it to SaveWholeFile in a single call. Every failure is
 * thrown as EFileError with the path put through ForMessage.
 */
#include "officeconverter.h"

#include "errors.h"
#include "libreofficeconversion.h"
#include "pathformessage.h"
#include "richlistexport.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

#include <optional>

namespace {

QString ForMessage(const QString &path)
{
    // Native separators come first, so on Windows a message shows the path with backslashes, as
    // the user typed it.
    return PathForMessage(QDir::toNativeSeparators(path));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    // A folder is checked for first so that it gets its own message rather than whatever opening
    // or reading it would report.
    if (QFileInfo(path).isDir())
        throw EFileError(QStringLiteral("Cannot read file \"%1\". It is a folder.").arg(ForMessage(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(ForMessage(path), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll hands back whatever it managed to read, so the error state is checked to turn a
    // partial read into an exception instead of truncated content.
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(ForMessage(path), file.errorString()));
    return bytes;
}

// The bytes are taken by value because QBuffer needs a non-const QByteArray to point at.
void ReadRtf(QByteArray bytes, const QString &path, QTextDocument &document)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    if (!reader.read(&buffer, &document))
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(ForMessage(path), reader.errorString()));
}

// Renders the document to RTF in memory. The message names the target path, although nothing has
// been written to it yet.
QByteArray RtfBytes(const QTextDocument &document, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    if (!writer.write(&buffer, &document))
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(ForMessage(path), writer.errorString()));
    return bytes;
}

// QTextDocumentWriter reports no error text, so the message can only name the format.
QByteArray OdtBytes(const QTextDocument &document, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document))
        throw EFileError(QStringLiteral("Cannot write file \"%1\" as OpenDocument Text.").arg(ForMessage(path)));
    return bytes;
}

// Text files say their encoding by a byte order mark at most; without one,
// UTF-8 where the bytes are valid UTF-8, else Latin-1, which takes any byte.
QString DecodeText(const QByteArray &bytes)
{
    // A byte order mark decides the encoding outright. Example: "caf" followed by byte E9 has no
    // mark and is not valid UTF-8, so it falls through to Latin-1 and reads "café". Empty bytes
    // decode as UTF-8 without error and give an empty string.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// HTML names its encoding in a byte order mark or a meta element; UTF-8 otherwise.
QString DecodeHtml(const QByteArray &bytes)
{
    // Qt's decoder falls back to UTF-8 when it finds no encoding, so it is invalid only for a
    // named encoding it cannot handle; those bytes are then guessed at as plain text.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        return DecodeText(bytes);
    return decoder.decode(bytes);
}

// Example: {"HTML files", ["htm", "html"]} gives "HTML files (*.htm *.html)".
QString FilterEntry(const TOfficeConverter::TFormat &format)
{
    QStringList patterns;
    for (const QString &extension : format.Extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("%1 (%2)").arg(format.Caption, patterns.join(u' '));
}

QString Filter(const QList<TOfficeConverter::TFormat> &formats)
{
    QStringList entries;
    for (const TOfficeConverter::TFormat &format : formats)
        entries.append(FilterEntry(format));
    return entries.join(QStringLiteral(";;"));
}

// The suffix is the text after the last dot, so "notes.tar.MD" gives "MD", which matches
// Markdown's "md" because case is ignored. The first format in list order wins, and a name without
// a suffix gives -1.
int IndexOf(const QList<TOfficeConverter::TFormat> &formats, const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    if (extension.isEmpty())
        return -1;
    for (int index = 0; index < formats.size(); ++index) {
        if (formats.at(index).Extensions.contains(extension, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

const QString RtfCaption = QStringLiteral("Rich Text Format");
const QString HtmlCaption = QStringLiteral("HTML files");
const QString MarkdownCaption = QStringLiteral("Markdown");
const QString TextCaption = QStringLiteral("Plain text");
const QString OdtCaption = QStringLiteral("OpenDocument Text");
const QString DocxCaption = QStringLiteral("Word document");
const QString DocCaption = QStringLiteral("Word 97-2003 document");

}

TOfficeConverter::TOfficeConverter()
    : TOfficeConverter(FindLibreOffice())
{
}

TOfficeConverter::TOfficeConverter(const QString &sofficePath)
    : m_soffice(sofficePath)
{
    AddFormats();
}

QString TOfficeConverter::FindLibreOffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Each append to a format list is paired with an append to its kinds list, so the same index
// addresses both. Without LibreOffice there are four import formats (RTF, HTML, Markdown, text)
// and five export formats. With it there are seven and six. ODT export needs no LibreOffice
// because Qt writes it.
void TOfficeConverter::AddFormats()
{
    const auto addImport = [this](TKind kind, const QString &caption, const QStringList &extensions) {
        m_importFormats.append({caption, extensions});
        m_importKinds.append(kind);
    };
    const auto addExport = [this](TKind kind, const QString &caption, const QStringList &extensions) {
        m_exportFormats.append({caption, extensions});
        m_exportKinds.append(kind);
    };

    addImport(TKind::Rtf, RtfCaption, {QStringLiteral("rtf")});
    addImport(TKind::Html, HtmlCaption, {QStringLiteral("htm"), QStringLiteral("html")});
    addImport(TKind::Markdown, MarkdownCaption, {QStringLiteral("md"), QStringLiteral("markdown")});
    addImport(TKind::Text, TextCaption, {QStringLiteral("txt")});
    // HasLibreOffice reads m_soffice, which the member initializer has already set before the
    // constructor body calls AddFormats.
    if (HasLibreOffice()) {
        addImport(TKind::Docx, DocxCaption, {QStringLiteral("docx")});
        addImport(TKind::Doc, DocCaption, {QStringLiteral("doc")});
        addImport(TKind::Odt, OdtCaption, {QStringLiteral("odt")});
    }

    addExport(TKind::Rtf, RtfCaption, {QStringLiteral("rtf")});
    addExport(TKind::Odt, OdtCaption, {QStringLiteral("odt")});
    addExport(TKind::Html, HtmlCaption, {QStringLiteral("htm"), QStringLiteral("html")});
    addExport(TKind::Markdown, MarkdownCaption, {QStringLiteral("md"), QStringLiteral("markdown")});
    addExport(TKind::Text, TextCaption, {QStringLiteral("txt")});
    if (HasLibreOffice())
        addExport(TKind::Docx, DocxCaption, {QStringLiteral("docx")});
}

QString TOfficeConverter::ImportFilter() const
{
    return Filter(m_importFormats);
}

QString TOfficeConverter::ExportFilter() const
{
    return Filter(m_exportFormats);
}

int TOfficeConverter::ImportIndexOf(const QString &path) const
{
    return IndexOf(m_importFormats, path);
}

int TOfficeConverter::ExportIndexOf(const QString &path) const
{
    return IndexOf(m_exportFormats, path);
}

void TOfficeConverter::Import(int index, const QString &path, QTextDocument &document) const
{
    // An index from outside the list, such as -1 from ImportIndexOf, is reported rather than used
    // to look up a kind.
    if (index < 0 || index >= m_importKinds.size())
        throw EFileError(QStringLiteral("Cannot read file \"%1\". There is no import format %2.")
                             .arg(ForMessage(path), QString::number(index)));
    const TKind kind = m_importKinds.at(index);
    // The whole file is read, and any LibreOffice conversion is done, before the document is
    // cleared or loaded, so a file that cannot be read or converted leaves the document as it was.
    const QByteArray bytes = ReadWholeFile(path);
    // Pictures named relative to an HTML or Markdown file are found beside it.
    const QUrl base = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    switch (kind) {
    case TKind::Rtf:
        ReadRtf(bytes, path, document);
        break;
    case TKind::Html:
        document.clear();
        document.setBaseUrl(base);
        document.setHtml(DecodeHtml(bytes));
        break;
    case TKind::Markdown:
        document.clear();
        document.setBaseUrl(base);
        document.setMarkdown(DecodeText(bytes));
        break;
    case TKind::Text:
        document.clear();
        document.setPlainText(DecodeText(bytes));
        break;
    case TKind::Docx:
    case TKind::Doc:
    case TKind::Odt: {
        const TLibreOfficeConversion conversion(m_soffice, Timeout);
        // The first extension of the chosen format (for example "docx") tells LibreOffice what the
        // input is. The RTF it returns goes through the same reader as a native RTF file.
        const QByteArray rtf =
            conversion.Convert(bytes, m_importFormats.at(index).Extensions.constFirst(), QStringLiteral("rtf"), path);
        ReadRtf(rtf, path, document);
        break;
    }
    }
}

void TOfficeConverter::Export(int index, const QString &path, const QTextDocument &document) const
{
    if (index < 0 || index >= m_exportKinds.size())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". There is no export format %2.")
                             .arg(ForMessage(path), QString::number(index)));
    // Nothing touches the file until the single SaveWholeFile call at the end, so any exception
    // thrown while building the bytes leaves the file as it was.
    QByteArray bytes;
    switch (m_exportKinds.at(index)) {
    case TKind::Rtf:
        bytes = RtfBytes(document, path);
        break;
    case TKind::Odt:
        bytes = OdtBytes(document, path);
        break;
    case TKind::Html:
        // HTML, Markdown and plain text are always written as UTF-8, without a byte order mark.
        bytes = RichListExport::Html(document).toUtf8();
        break;
    case TKind::Markdown:
        bytes = RichListExport::Markdown(document).toUtf8();
        break;
    case TKind::Text:
        bytes = document.toPlainText().toUtf8();
        break;
    case TKind::Docx: {
        const TLibreOfficeConversion conversion(m_soffice, Timeout);
        // Word output is the document's RTF converted by LibreOffice, so it holds what RTF can
        // carry.
        bytes = conversion.Convert(RtfBytes(document, path), QStringLiteral("rtf"), QStringLiteral("docx"), path);
        break;
    }
    case TKind::Doc:
        // AddFormats never lists a Word 97-2003 export, so only a kind that reaches this case
        // fails here.
        throw EFileError(QStringLiteral("Cannot write file \"%1\" as a Word 97-2003 document.").arg(ForMessage(path)));
    }
    SaveWholeFile(path, bytes);
}
