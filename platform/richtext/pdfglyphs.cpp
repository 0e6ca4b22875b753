#include "pdfglyphs.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>

namespace {

bool NeedsGlyph(char32_t ucs4)
{
    switch (QChar::category(ucs4)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return false;
    default:
        return ucs4 != QChar::ObjectReplacementCharacter;
    }
}

// A fragment's text is drawn in runs, each in one font: the paragraph's or
// one standing in for it. A character that none of the run's fonts has was
// drawn as the missing-glyph box.
bool FragmentHasUndrawn(const QTextFragment &fragment)
{
    if (fragment.charFormat().isImageFormat())
        return false;
    const QList<QGlyphRun> runs = fragment.glyphRuns();
    bool boxDrawn = false;
    for (const QGlyphRun &run : runs)
        boxDrawn = boxDrawn || run.glyphIndexes().contains(0);
    if (!boxDrawn)
        return false;
    for (const char32_t ucs4 : fragment.text().toUcs4()) {
        if (!NeedsGlyph(ucs4))
            continue;
        const bool drawn = std::any_of(runs.cbegin(), runs.cend(), [ucs4](const QGlyphRun &run) {
            return run.rawFont().supportsCharacter(ucs4);
        });
        if (!drawn)
            return true;
    }
    return false;
}

}

bool HasUndrawnCharacters(const QTextDocument &laidOut)
{
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (FragmentHasUndrawn(fragment.fragment()))
                return true;
        }
    }
    return false;
}
