#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QTextCursor;
class QTextDocument;
class QTextImageFormat;

// Pictures in an editor's document: inserted with their original file bytes
// and kind, so that saving, RTF and PDF keep the file as it was, and drawn
// from an image the document holds as a resource under the picture's name.
namespace RichPicture {

// Decodes the bytes (PNG, JPEG, BMP, GIF) and inserts the picture at the
// caret, in place of a selection, as one undo step. Answers false with
// "The picture could not be read: <reason>" and inserts nothing when the
// bytes are no picture.
bool Insert(QTextCursor &cursor, const QByteArray &bytes, QString *error = nullptr);

// The resource name of a picture: made from its bytes, as the RTF reader
// names them, so that the same picture twice is one resource and two
// pictures never share a name.
QString ResourceName(const QByteArray &bytes, const QString &kind);

// The image a picture shows: decoded from its bytes, else the holder's resource.
QImage ImageOf(const QTextImageFormat &format, const QTextDocument &holder);

// Registers in `doc` the image of each picture that `listing` holds, taken
// from the picture's bytes or else from `holder`'s resources.
void Register(QTextDocument &doc, const QTextDocument &listing, const QTextDocument &holder);

} // namespace RichPicture
