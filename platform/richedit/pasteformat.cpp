/*
 * Maps paste formats to the captions users see, and lists the formats a clipboard's MIME data
 * offers in the enum's order, so the preferred format comes first.
 */
#include "pasteformat.h"

#include <QMimeData>

QString PasteFormatCaption(TPasteFormat format)
{
    switch (format) {
    case TPasteFormat::Native: return QStringLiteral("KAVRO document");
    case TPasteFormat::Rtf: return QStringLiteral("Rich Text Format");
    case TPasteFormat::Html: return QStringLiteral("HTML");
    case TPasteFormat::Picture: return QStringLiteral("Picture");
    case TPasteFormat::PlainText: return QStringLiteral("Unformatted text");
    }
    // Reached only for a value outside the enumerators, which gets an empty caption.
    return {};
}

QList<TPasteFormat> AvailablePasteFormats(const QMimeData *data)
{
    QList<TPasteFormat> formats;
    // Null data offers nothing, so callers get an empty list.
    if (!data)
        return formats;
    if (data->hasFormat(RichMime::Native))
        formats << TPasteFormat::Native;
    // Either RTF MIME type counts as RTF.
    if (data->hasFormat(RichMime::Rtf) || data->hasFormat(RichMime::RtfAlternative))
        formats << TPasteFormat::Rtf;
    if (data->hasHtml())
        formats << TPasteFormat::Html;
    if (data->hasImage())
        formats << TPasteFormat::Picture;
    if (data->hasText())
        formats << TPasteFormat::PlainText;
    return formats;
}
