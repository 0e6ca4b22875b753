#pragma once

// The program's own RTF control words: properties of our documents that RTF
// has no word for. Each is written inside an ignorable destination group
// ({\* ...}), so other readers skip it and our reader restores it. Standard
// RTF carries everything else (borders, line spacing, merges, page layout).
//
// Syntax written by TRtfWriter and read by TRtfReader (text values are plain
// RTF text: \\, \{, \}, \'hh and \uN escapes apply; colour indexes refer to
// the document's \colortbl; widths in twips):
//
//   Text run name/tag: the groups set the name or tag on the character
//   formatting of the group they stand in, like \b does:
//       {{\*\kavroname Intro}{\*\kavrotag 7}Some text}
//
//   Overline (no RTF word): sets or, with parameter 0, clears overline on the
//   character formatting of the enclosing group:
//       {{\*\kavrooverline}over}   {\*\kavrooverline0}
//
//   Table name/tag: anywhere after a row's \trowd, before its \row; applies to
//   the table the row belongs to (the writer puts it in the first row):
//       \trowd{\*\kavrotblname Grades}{\*\kavrotbltag x}\cellx2000 ...
//
//   Table format: Qt's own table border (width in twips, colour index,
//   style as QTextFrameFormat::BorderStyle), the spacing between cells
//   (twips), collapsed borders (0 or 1), the table's width where it has one
//   (\kavrotblwp in hundredths of a percent or \kavrotblwf in twips) and one word per column width
//   constraint, in column order: \kavrotblcolv (variable), \kavrotblcolp
//   (hundredths of a percent), \kavrotblcolf (twips), and the colour index
//   of the table's background (\kavrotblbg, absent: none). Where the group stands
//   (in the first row, like the name), the \trbrdr words of the table are
//   only what other readers draw of that border, and our reader leaves them:
//       {\*\kavrotbl\kavrotblbrdr15\kavrotblbrdrc1\kavrotblbrdrs3\kavrotblspc30
//        \kavrotblcoll0\kavrotblcolf1440\kavrotblcolv}
//
//   Picture name/tag, vertical alignment (0 baseline, 1 middle) and original
//   bytes of a kind RTF has no blip for: inside the {\pict ...} group. When
//   \kavropictorig is present its kind and hex bytes become the picture
//   (PictureKind/PictureBytes) instead of the blip data, which then holds a
//   PNG for other readers:
//       {\pict\pngblip\picw..\pich..{\*\kavroname Logo}{\*\kavrotag t}
//        {\*\kavropicvalign1}{\*\kavropictorig gif 474946...}89504e47...}
//
//   Horizontal line: an empty paragraph that, for other readers, carries a
//   bottom paragraph border; this group inside it turns it back into a line
//   (HorizontalRule) with its width and colour (\kavrohrc absent or 0: the
//   colour of normal text) and drops the paragraph's border words. Name and
//   tag of the line go inside the group:
//       \pard\brdrb\brdrs\brdrw30\brdrcf2 {\*\kavrohr\kavrohrw30\kavrohrc2
//        {\*\kavroname Rule}{\*\kavrotag t}}\par
//
//   Document background (beside the standard {\*\background ...} shape):
//   a colour index and/or a picture group in the same form as above with the
//   picture's position (absent: tiled), once, after the colour table:
//       {\*\kavrodocbg\kavrodocbgc3\kavrodocbgpos1{\pict\pngblip ...}}
// Conventions the writer and the reader share for standard words:
//   - Qt's lengths (indents, spacing, widths, padding, picture sizes) are
//     1/96 inch, 15 twips; our own widths (paragraph and cell borders, lines)
//     are points, 20 twips (rtfunits.h).
//   - A list paragraph's \li is its left margin plus the list's indent times
//     the document's indentWidth(); the reader takes that indent out again.
//   - A cell side with a colour but no width is written as
//     \clbrdrX\brdrnone\brdrcfN, so that its colour comes back.
namespace RtfPrivate {

// Name and tag of a text run, picture or horizontal line (destination, text).
inline constexpr char Name[] = "kavroname";
inline constexpr char Tag[] = "kavrotag";

// Overline on/off (destination, optional parameter 0 = off).
inline constexpr char Overline[] = "kavrooverline";

// Name and tag of a table (destinations, text).
inline constexpr char TableName[] = "kavrotblname";
inline constexpr char TableTag[] = "kavrotbltag";

// Table format (destination) and its words.
inline constexpr char TableFormat[] = "kavrotbl";
inline constexpr char TableBorder[] = "kavrotblbrdr";
inline constexpr char TableBorderColor[] = "kavrotblbrdrc";
inline constexpr char TableBorderStyle[] = "kavrotblbrdrs";
inline constexpr char TableSpacing[] = "kavrotblspc";
inline constexpr char TableCollapse[] = "kavrotblcoll";
inline constexpr char TableWidthPercent[] = "kavrotblwp";
inline constexpr char TableWidthFixed[] = "kavrotblwf";
inline constexpr char TableColumnVariable[] = "kavrotblcolv";
inline constexpr char TableColumnPercent[] = "kavrotblcolp";
inline constexpr char TableColumnFixed[] = "kavrotblcolf";
inline constexpr char TableBackground[] = "kavrotblbg";

// Picture vertical alignment (destination, parameter 0 baseline / 1 middle).
inline constexpr char PictureVAlign[] = "kavropicvalign";
// Original picture bytes (destination: kind, one space, hex bytes).
inline constexpr char PictureOriginal[] = "kavropictorig";

// Horizontal line (destination) with its width (twips) and colour index.
inline constexpr char HorizontalRule[] = "kavrohr";
inline constexpr char HorizontalRuleWidth[] = "kavrohrw";
inline constexpr char HorizontalRuleColor[] = "kavrohrc";

// Document background (destination) with its colour index and the position
// of its picture (RichText::TBackgroundPosition); may hold a {\pict}.
inline constexpr char DocumentBackground[] = "kavrodocbg";
inline constexpr char DocumentBackgroundColor[] = "kavrodocbgc";
inline constexpr char DocumentBackgroundPosition[] = "kavrodocbgpos";

} // namespace RtfPrivate
