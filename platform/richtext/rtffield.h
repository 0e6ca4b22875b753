#pragma once

#include <QString>

// The instructions of RTF fields ({\field{\*\fldinst ...}{\fldrslt ...}}).
namespace RtfField {

// The link target of a HYPERLINK instruction ("url", with \l "place" as
// "url#place"); empty for any other field.
QString hyperlinkTarget(const QString &instruction);

// The page field a PAGE, NUMPAGES or SECTIONPAGES instruction stands for
// (RichText::TPageField as an int); 0 for any other field.
int pageField(const QString &instruction);

} // namespace RtfField
