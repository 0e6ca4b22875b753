/*
 * Sorts a font name into a generic family by case-insensitive substring tests, checked in order,
 * so a name that matches several tests gets the first one's family.
 */
#include "reportgenericfamily.h"

TGenericFamily GenericFamily(const QString &fontName)
{
    const QString name = fontName.toLower();
    if (name.contains(u"mono") || name.contains(u"courier") || name.contains(u"consol"))
        return TGenericFamily::Monospace;
    // "MS Sans Serif" names a serif only in passing.
    if (name.contains(u"sans"))
        return TGenericFamily::SansSerif;
    if (name.contains(u"serif") || name.contains(u"times") || name.contains(u"roman")
        || name.contains(u"georgia") || name.contains(u"garamond"))
        return TGenericFamily::Serif;
    // A name none of the tests recognises, such as "Verdana", falls back to sans-serif.
    return TGenericFamily::SansSerif;
}
