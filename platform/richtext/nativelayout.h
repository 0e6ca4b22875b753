#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The byte layout of the native document format, shared by its writer and
// reader. All numbers are little-endian.
//
//   file      header, then sections up to the end section
//   header    8-byte magic, u16 version of the format the file was written in,
//             u16 oldest reader version that can read it
//   section   4-byte ASCII tag, u32 payload length, payload
//
// A reader skips sections whose tag it does not know, property keys it does
// not know (see nativekeys.h) and body items whose tag it does not know, so a
// later version may add any of these and still be read by this one; it raises
// the reader version only for a change an older reader must not ignore.
//
// Sections of version 1, in the order they are written:
//   "DOC "  properties of kind Document: page layout, background, default font
//   "PICT"  one picture each: text kind ("png", "jpeg", ...), bytes; numbered
//           0, 1, ... in file order
//   "FMTS"  the format table: per entry u8 kind and properties; numbered
//           0, 1, ... in order; every format used in the body is here once
//   "LIST"  the lists: per list u32 index of its List format
//   "BODY"  the root frame's items
//   "END "  empty; marks a complete file
//
// Items (u8 tag, u32 length, payload), one per paragraph or child frame:
//   'P' paragraph  u32 block format, i32 character format of the paragraph
//                  mark (-1: none; the first paragraph of a table cell shares
//                  the cell's format), i32 list (-1: none), then up to the end
//                  of the item runs of u32 character or image format and text
//   'T' table      u32 table format, u32 rows, u32 columns, then up to the end
//                  of the item cells of u32 row, column, row span, column span,
//                  cell format, u32 length and the cell's items
//   'F' frame      u32 frame format, then the frame's items
//
// Texts are a u32 byte count and UTF-8; text inside a property value is the
// whole value.
namespace NativeLayout {

inline constexpr QByteArrayView Magic("\x89KVD\r\n\x1a\n", 8);
inline constexpr quint16 Version = 1;
inline constexpr quint16 ReaderVersion = 1;

inline constexpr QByteArrayView DocumentSection("DOC ", 4);
inline constexpr QByteArrayView PictureSection("PICT", 4);
inline constexpr QByteArrayView FormatSection("FMTS", 4);
inline constexpr QByteArrayView ListSection("LIST", 4);
inline constexpr QByteArrayView BodySection("BODY", 4);
inline constexpr QByteArrayView EndSection("END ", 4);

inline constexpr quint8 ParagraphItem = 'P';
inline constexpr quint8 TableItem = 'T';
inline constexpr quint8 FrameItem = 'F';

// Limits that keep a damaged file from making the reader build a huge table
// or recurse without end.
inline constexpr int MaximumDepth = 32;
inline constexpr qint64 MaximumTableCells = 100000;

} // namespace NativeLayout
