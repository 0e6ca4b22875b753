#pragma once

#include <QByteArray>

class QPDF;

// Mends what a viewer finds when it searches a PDF or copies text out of it.
// QPdfWriter keeps the glyphs a font's ligatures draw ("fi", "ffl" ...) and
// names each glyph in the font's character map (/ToUnicode) by the first
// character the font maps to it: a ligature glyph becomes the single
// character U+FB01 and so on, and the space glyph becomes a tab. A search
// for "first" then fails in most viewers. This rewrites the maps so that a
// ligature glyph stands for its letters and the space glyph for a space; the
// pages' drawing is not touched, so they look exactly as before.
//
// (Turning the ligatures off instead is no choice with this Qt: a font
// feature switch arrives only in later versions, and skipping the shaping
// also drops the kerning, which moves line breaks.)
void MendPdfTextLayer(QPDF &pdf);

// The character map with every ligature character written as its letters
// and the tab written as a space; the map unchanged when it has neither.
QByteArray MendToUnicodeMap(const QByteArray &cmap);
