#pragma once

class QTextDocument;

// True when the laid-out document holds a character that no font drew: the
// paragraph's font lacks it and so does every font the system offers in its
// place (Chinese text without a Chinese font, say). Such a character prints
// as an empty box and leaves no text behind. Spaces, controls and the marks
// of pictures are not characters that need a glyph.
bool HasUndrawnCharacters(const QTextDocument &laidOut);
