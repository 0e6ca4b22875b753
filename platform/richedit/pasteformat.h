#pragma once

#include <QList>
#include <QString>

class QMimeData;

// The forms in which the clipboard can hold what was copied, in the order a
// plain Paste prefers them: our own format keeps everything, RTF and HTML
// keep the formatting of other programs, a picture comes as a picture, and
// plain text is the last resort.
enum class TPasteFormat { Native, Rtf, Html, Picture, PlainText };

namespace RichMime {
inline constexpr char Native[] = "application/x-kavro-document";
inline constexpr char Rtf[] = "text/rtf";
inline constexpr char RtfAlternative[] = "application/rtf";
inline constexpr char Html[] = "text/html";
inline constexpr char PlainText[] = "text/plain";
} // namespace RichMime

// The caption a user sees for a format in "Paste Special".
QString PasteFormatCaption(TPasteFormat format);

// The formats the clipboard data offers, best first.
QList<TPasteFormat> AvailablePasteFormats(const QMimeData *data);
