#pragma once

#include <QString>

// The instructions of RTF fields ({\field{\*\fldinst ...}{\fldrslt ...}}).
namespace RtfField {

// The link target of a HYPERLINK instruction ("url", with \l "place" as
// "url#place"); empty for any other field.
QString hyperlinkTarget(const QString &instruction);

} // namespace RtfField
