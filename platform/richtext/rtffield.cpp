#include "rtffield.h"

#include "richtextproperties.h"

#include <QStringList>

namespace {

// The instruction cut into words; quoted texts are one word without quotes.
QStringList Words(const QString &instruction)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (QChar c : instruction) {
        if (c == u'"') {
            if (quoted) {
                words.append(word);
                word.clear();
                inWord = false;
            }
            quoted = !quoted;
            continue;
        }
        if (!quoted && c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord || (quoted && !word.isEmpty()))
        words.append(word);
    return words;
}

} // namespace

namespace RtfField {

QString hyperlinkTarget(const QString &instruction)
{
    const QStringList words = Words(instruction);
    if (words.isEmpty() || words.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString target;
    QString place;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word.startsWith(u'\\')) {
            // Switches: \l takes the place in the target; \o, \t, \m take an argument we drop.
            if (word.compare(QLatin1String("\\l"), Qt::CaseInsensitive) == 0 && i + 1 < words.size())
                place = words.at(++i);
            else if (word.size() == 2 && QStringLiteral("otOT").contains(word.at(1)) && i + 1 < words.size())
                ++i;
            continue;
        }
        if (target.isEmpty())
            target = word;
    }
    if (!place.isEmpty())
        target += u'#' + place;
    return target;
}

int pageField(const QString &instruction)
{
    const QStringList words = Words(instruction);
    if (words.isEmpty())
        return 0;
    const QString &name = words.first();
    if (name.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0)
        return int(RichText::TPageField::PageNumber);
    // The pages of a section count as the document's: we keep one section's page numbering.
    if (name.compare(QLatin1String("NUMPAGES"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("SECTIONPAGES"), Qt::CaseInsensitive) == 0)
        return int(RichText::TPageField::PageCount);
    return 0;
}

} // namespace RtfField
