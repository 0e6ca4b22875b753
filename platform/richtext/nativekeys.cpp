/*
 * Maps the native file's property keys to Qt format properties for each kind of format and encodes
 * their values. Writing goes NativePropertiesOf, then WriteNativeProperties, which writes each key
 * with its type and a length-prefixed value. Reading goes ReadNativeProperties, which skips keys
 * it does not know, then ApplyNativeProperties on a format from NewNativeFormat. The kind's key
 * list, sorted by key, fixes the order properties are written in. FindKey maps a number back to
 * its entry for reading.
 */
#include "nativekeys.h"

#include "nativestream.h"
#include "richlistnumber.h"
#include "richtextproperties.h"

#include <QBrush>
#include <QColor>
#include <QTextBlockFormat>
#include <QTextLength>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One key: the format property it stands for (-1: none, handled by the
// reader and writer themselves), its type, and whether Qt holds it as a brush.
struct TKeyInfo {
    // The number stored in the file; FindKey's table holds only keys below 256.
    quint16 Key;
    int Property;
    TNativeType Type;
    // Stored in the file as a colour but set into the format as a QBrush.
    bool Brush = false;
};

using T = TNativeType;
namespace K = NativeKey;

// Character keys also make up part of the image and cell kinds in KeysOf.
const QList<TKeyInfo> CharacterKeys = {
    {K::FontFamilies, QTextFormat::FontFamilies, T::TextList},
    {K::FontSize, QTextFormat::FontPointSize, T::Double},
    {K::FontWeight, QTextFormat::FontWeight, T::Int},
    {K::Italic, QTextFormat::FontItalic, T::Bool},
    {K::UnderlineStyle, QTextFormat::TextUnderlineStyle, T::Int},
    {K::StrikeOut, QTextFormat::FontStrikeOut, T::Bool},
    {K::Overline, QTextFormat::FontOverline, T::Bool},
    {K::Capitalization, QTextFormat::FontCapitalization, T::Int},
    {K::TextColor, QTextFormat::ForegroundBrush, T::Color, true},
    {K::Background, QTextFormat::BackgroundBrush, T::Color, true},
    {K::VerticalAlignment, QTextFormat::TextVerticalAlignment, T::Int},
    {K::IsAnchor, QTextFormat::IsAnchor, T::Bool},
    {K::AnchorHref, QTextFormat::AnchorHref, T::Text},
    {K::AnchorNames, QTextFormat::AnchorName, T::TextList},
    {K::UnderlineColor, QTextFormat::TextUnderlineColor, T::Color},
    {K::PageField, RichText::PageField, T::Int},
    {K::FootnoteMark, RichText::FootnoteMark, T::Int},
};

// Added to every kind except the list and the document.
const QList<TKeyInfo> ItemKeys = {
    {K::ItemName, RichText::ItemName, T::Text},
    {K::ItemTag, RichText::ItemTag, T::Text},
};

const QList<TKeyInfo> ImageKeys = {
    {K::ImageName, QTextFormat::ImageName, T::Text},
    {K::ImageWidth, QTextFormat::ImageWidth, T::Double},
    {K::ImageHeight, QTextFormat::ImageHeight, T::Double},
    {K::PictureIndex, -1, T::Int},
};

// Several keys, such as Background, Alignment and PageBreakPolicy, appear in more than one list.
// FindKey keeps one entry per number, so the entries for a shared key must agree on property, type
// and brush.
const QList<TKeyInfo> BlockKeys = {
    {K::Alignment, QTextFormat::BlockAlignment, T::Int},
    {K::LeftMargin, QTextFormat::BlockLeftMargin, T::Double},
    {K::RightMargin, QTextFormat::BlockRightMargin, T::Double},
    {K::TopMargin, QTextFormat::BlockTopMargin, T::Double},
    {K::BottomMargin, QTextFormat::BlockBottomMargin, T::Double},
    {K::TextIndent, QTextFormat::TextIndent, T::Double},
    {K::IndentLevel, QTextFormat::BlockIndent, T::Int},
    {K::LineHeight, QTextFormat::LineHeight, T::Double},
    {K::LineHeightType, QTextFormat::LineHeightType, T::Int},
    {K::LineSpacingFactor, RichText::LineSpacingFactor, T::Double},
    {K::Background, QTextFormat::BackgroundBrush, T::Color, true},
    {K::PageBreakPolicy, QTextFormat::PageBreakPolicy, T::Int},
    {K::NonBreakableLines, QTextFormat::BlockNonBreakableLines, T::Bool},
    {K::HeadingLevel, QTextFormat::HeadingLevel, T::Int},
    {K::HorizontalRule, RichText::HorizontalRule, T::Bool},
    {K::HorizontalRuleWidth, RichText::HorizontalRuleWidth, T::Double},
    {K::HorizontalRuleColor, RichText::HorizontalRuleColor, T::Color},
    {K::TabPositions, QTextFormat::TabPositions, T::TabList},
    {K::FootnoteText, RichText::FootnoteText, T::Int},
    {K::BorderLeftWidth, RichText::BorderLeftWidth, T::Double},
    {K::BorderTopWidth, RichText::BorderTopWidth, T::Double},
    {K::BorderRightWidth, RichText::BorderRightWidth, T::Double},
    {K::BorderBottomWidth, RichText::BorderBottomWidth, T::Double},
    {K::BorderColor, RichText::BorderColor, T::Color},
    {K::BorderPadding, RichText::BorderPadding, T::Double},
};

const QList<TKeyInfo> ListKeys = {
    {K::ListStyle, QTextFormat::ListStyle, T::Int},
    {K::ListIndent, QTextFormat::ListIndent, T::Int},
    {K::ListNumberPrefix, QTextFormat::ListNumberPrefix, T::Text},
    {K::ListNumberSuffix, QTextFormat::ListNumberSuffix, T::Text},
    {K::ListBulletCharacter, RichText::ListBulletCharacter, T::Text},
    {K::ListBulletFont, RichText::ListBulletFont, T::Text},
    {K::ListStart, RichText::ListStart, T::Int},
    {K::ListNumberStyle, RichText::ListNumberStyle, T::Int},
};

// Shared by the table and frame kinds.
const QList<TKeyInfo> FrameKeys = {
    {K::Background, QTextFormat::BackgroundBrush, T::Color, true},
    {K::PageBreakPolicy, QTextFormat::PageBreakPolicy, T::Int},
    {K::FrameBorder, QTextFormat::FrameBorder, T::Double},
    {K::FrameBorderColor, QTextFormat::FrameBorderBrush, T::Color, true},
    {K::FrameBorderStyle, QTextFormat::FrameBorderStyle, T::Int},
    {K::FrameMargin, QTextFormat::FrameMargin, T::Double},
    {K::FrameTopMargin, QTextFormat::FrameTopMargin, T::Double},
    {K::FrameBottomMargin, QTextFormat::FrameBottomMargin, T::Double},
    {K::FrameLeftMargin, QTextFormat::FrameLeftMargin, T::Double},
    {K::FrameRightMargin, QTextFormat::FrameRightMargin, T::Double},
    {K::FramePadding, QTextFormat::FramePadding, T::Double},
    {K::FrameWidth, QTextFormat::FrameWidth, T::Length},
    {K::FrameHeight, QTextFormat::FrameHeight, T::Length},
    {K::FramePosition, QTextFormat::CssFloat, T::Int},
};

const QList<TKeyInfo> TableKeys = {
    {K::Alignment, QTextFormat::BlockAlignment, T::Int},
    {K::ColumnWidths, QTextFormat::TableColumnWidthConstraints, T::LengthList},
    {K::CellSpacing, QTextFormat::TableCellSpacing, T::Double},
    {K::CellPadding, QTextFormat::TableCellPadding, T::Double},
    {K::HeaderRowCount, QTextFormat::TableHeaderRowCount, T::Int},
    {K::BorderCollapse, QTextFormat::TableBorderCollapse, T::Bool},
};

const QList<TKeyInfo> CellKeys = {
    {K::CellTopPadding, QTextFormat::TableCellTopPadding, T::Double},
    {K::CellBottomPadding, QTextFormat::TableCellBottomPadding, T::Double},
    {K::CellLeftPadding, QTextFormat::TableCellLeftPadding, T::Double},
    {K::CellRightPadding, QTextFormat::TableCellRightPadding, T::Double},
    {K::CellTopBorder, QTextFormat::TableCellTopBorder, T::Double},
    {K::CellBottomBorder, QTextFormat::TableCellBottomBorder, T::Double},
    {K::CellLeftBorder, QTextFormat::TableCellLeftBorder, T::Double},
    {K::CellRightBorder, QTextFormat::TableCellRightBorder, T::Double},
    {K::CellTopBorderStyle, QTextFormat::TableCellTopBorderStyle, T::Int},
    {K::CellBottomBorderStyle, QTextFormat::TableCellBottomBorderStyle, T::Int},
    {K::CellLeftBorderStyle, QTextFormat::TableCellLeftBorderStyle, T::Int},
    {K::CellRightBorderStyle, QTextFormat::TableCellRightBorderStyle, T::Int},
    {K::CellTopBorderColor, QTextFormat::TableCellTopBorderBrush, T::Color, true},
    {K::CellBottomBorderColor, QTextFormat::TableCellBottomBorderBrush, T::Color, true},
    {K::CellLeftBorderColor, QTextFormat::TableCellLeftBorderBrush, T::Color, true},
    {K::CellRightBorderColor, QTextFormat::TableCellRightBorderBrush, T::Color, true},
    {K::CellBorderLeftWidth, RichText::CellBorderLeftWidth, T::Double},
    {K::CellBorderTopWidth, RichText::CellBorderTopWidth, T::Double},
    {K::CellBorderRightWidth, RichText::CellBorderRightWidth, T::Double},
    {K::CellBorderBottomWidth, RichText::CellBorderBottomWidth, T::Double},
};

// The bands and the background picture are kept as raw bytes. The last three keys have no format
// property and are handled outside ApplyNativeProperties.
const QList<TKeyInfo> DocumentKeys = {
    {K::PageWidthMm, RichText::PageWidthMm, T::Double},
    {K::PageHeightMm, RichText::PageHeightMm, T::Double},
    {K::PageMarginLeftMm, RichText::PageMarginLeftMm, T::Double},
    {K::PageMarginTopMm, RichText::PageMarginTopMm, T::Double},
    {K::PageMarginRightMm, RichText::PageMarginRightMm, T::Double},
    {K::PageMarginBottomMm, RichText::PageMarginBottomMm, T::Double},
    {K::PageLandscape, RichText::PageLandscape, T::Bool},
    {K::DocumentBackgroundColor, RichText::DocumentBackgroundColor, T::Color},
    {K::DocumentBackgroundPicture, RichText::DocumentBackgroundPicture, T::Bytes},
    {K::DocumentBackgroundPosition, RichText::DocumentBackgroundPosition, T::Int},
    {K::HeaderBand, RichText::HeaderBand, T::Bytes},
    {K::HeaderFirstBand, RichText::HeaderFirstBand, T::Bytes},
    {K::HeaderEvenBand, RichText::HeaderEvenBand, T::Bytes},
    {K::FooterBand, RichText::FooterBand, T::Bytes},
    {K::FooterFirstBand, RichText::FooterFirstBand, T::Bytes},
    {K::FooterEvenBand, RichText::FooterEvenBand, T::Bytes},
    {K::HeaderDistanceMm, RichText::HeaderDistanceMm, T::Double},
    {K::FooterDistanceMm, RichText::FooterDistanceMm, T::Double},
    {K::TitlePage, RichText::TitlePage, T::Bool},
    {K::DefaultFontFamily, -1, T::Text},
    {K::DefaultFontSize, -1, T::Double},
    {K::DefaultTabDistance, -1, T::Double},
};

// A kind's keys in ascending key order, so that a format always encodes alike.
QList<TKeyInfo> Sorted(QList<TKeyInfo> keys)
{
    std::sort(keys.begin(), keys.end(), [](const TKeyInfo &a, const TKeyInfo &b) { return a.Key < b.Key; });
    return keys;
}

// Each list is built once, on first use. A kind outside the switch gets the empty list.
const QList<TKeyInfo> &KeysOf(TNativeKind kind)
{
    static const QList<TKeyInfo> character = Sorted(CharacterKeys + ItemKeys);
    static const QList<TKeyInfo> image = Sorted(CharacterKeys + ItemKeys + ImageKeys);
    static const QList<TKeyInfo> block = Sorted(BlockKeys + ItemKeys);
    static const QList<TKeyInfo> list = Sorted(ListKeys);
    static const QList<TKeyInfo> table = Sorted(FrameKeys + TableKeys + ItemKeys);
    static const QList<TKeyInfo> frame = Sorted(FrameKeys + ItemKeys);
    static const QList<TKeyInfo> cell = Sorted(CharacterKeys + CellKeys + ItemKeys);
    static const QList<TKeyInfo> document = Sorted(DocumentKeys);
    static const QList<TKeyInfo> none;
    switch (kind) {
    case TNativeKind::Character: return character;
    case TNativeKind::Image: return image;
    case TNativeKind::Block: return block;
    case TNativeKind::List: return list;
    case TNativeKind::Table: return table;
    case TNativeKind::Frame: return frame;
    case TNativeKind::Cell: return cell;
    case TNativeKind::Document: return document;
    }
    return none;
}

// Every key by its number, for reading.
const TKeyInfo *FindKey(quint16 key)
{
    // Built once from all nine lists; for a shared key the later list's entry wins. byKey is
    // indexed without a check, so every key in the lists must be below 256.
    static const std::array<const TKeyInfo *, 256> table = [] {
        std::array<const TKeyInfo *, 256> byKey{};
        for (const QList<TKeyInfo> *group : {&CharacterKeys, &ItemKeys, &ImageKeys, &BlockKeys, &ListKeys,
                                              &FrameKeys, &TableKeys, &CellKeys, &DocumentKeys}) {
            for (const TKeyInfo &info : *group)
                byKey[info.Key] = &info;
        }
        return byKey;
    }();
    // Unknown or out-of-range numbers give null, which the reader takes for a key of a later
    // version.
    return key < table.size() ? table[key] : nullptr;
}

// One of the list styles Qt knows: the bullets and numbers, or none.
bool IsListStyle(int style)
{
    // Qt's list styles run from ListUpperRoman, the lowest, up to ListStyleUndefined at 0, so a
    // value such as 5 or -9 is refused.
    return style >= QTextListFormat::ListUpperRoman && style <= QTextListFormat::ListStyleUndefined;
}

// A colour held as QColor or QBrush; invalid when there is none to store.
QColor ColorOf(const QVariant &value)
{
    // A brush with no style stores nothing; any other brush keeps only its colour.
    if (value.metaType().id() == QMetaType::QBrush) {
        const QBrush brush = value.value<QBrush>();
        return brush.style() == Qt::NoBrush ? QColor() : brush.color();
    }
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    return {};
}

// The stored value of one key, or an invalid variant when the format has none.
QVariant ValueOf(const QTextFormat &format, const TKeyInfo &info)
{
    // Older code sets the single family and the plain underline flag.
    if (info.Key == K::FontFamilies && !format.hasProperty(info.Property)
        && format.hasProperty(QTextFormat::FontFamily))
        return QStringList(format.stringProperty(QTextFormat::FontFamily));
    // When only the plain flag is set, it is turned into a single underline or none.
    if (info.Key == K::UnderlineStyle && !format.hasProperty(info.Property)
        && format.hasProperty(QTextFormat::FontUnderline))
        return int(format.boolProperty(QTextFormat::FontUnderline) ? QTextCharFormat::SingleUnderline
                                                                    : QTextCharFormat::NoUnderline);
    // Keys with no property are never taken from the format.
    if (info.Property < 0 || !format.hasProperty(info.Property))
        return {};
    const QVariant value = format.property(info.Property);
    switch (info.Type) {
    case T::Bool: return value.toBool();
    case T::Int: return value.toInt();
    case T::Double: {
        // Non-finite numbers are left out, since ReadValue would refuse them on reading.
        const double number = value.toDouble();
        return std::isfinite(number) ? QVariant(number) : QVariant();
    }
    case T::Text: return value.toString();
    case T::TextList: return value.toStringList();
    case T::Color: {
        const QColor color = ColorOf(value);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case T::Length: return QVariant::fromValue(format.lengthProperty(info.Property));
    case T::LengthList: return QVariant::fromValue(format.lengthVectorProperty(info.Property));
    case T::Bytes: return value.toByteArray();
    case T::TabList: {
        // Read through QTextBlockFormat, which decodes the stored list. An empty list is not
        // stored.
        const QList<QTextOption::Tab> tabs = QTextBlockFormat(format.toBlockFormat()).tabPositions();
        return tabs.isEmpty() ? QVariant() : QVariant::fromValue(tabs);
    }
    }
    return {};
}

// A length takes 9 bytes: its type in one byte and its value in eight.
void WriteLength(TNativeOutput &out, const QTextLength &length)
{
    out.U8(quint8(length.type()));
    out.F64(length.rawValue());
}

QTextLength ReadLength(TNativeInput &in)
{
    const quint8 type = in.U8();
    const double value = in.F64();
    // The types run from VariableLength to PercentageLength, 0 to 2.
    if (type > QTextLength::PercentageLength)
        in.Fail(QStringLiteral("unknown length type %1").arg(type));
    if (!std::isfinite(value))
        in.Fail(QStringLiteral("a length is not a finite number"));
    return QTextLength(QTextLength::Type(type), value);
}

void WriteValue(TNativeOutput &out, TNativeType type, const QVariant &value)
{
    switch (type) {
    case T::Bool: out.U8(value.toBool() ? 1 : 0); break;
    case T::Int: out.I32(value.toInt()); break;
    case T::Double: out.F64(value.toDouble()); break;
    // A lone text or byte string fills its whole value, so it goes without a count; ReadValue
    // takes all that remains of the value's slice.
    case T::Text: out.Raw(value.toString().toUtf8()); break;
    // The 32-bit value keeps alpha along with red, green and blue.
    case T::Color: out.U32(value.value<QColor>().rgba()); break;
    case T::TextList: {
        const QStringList texts = value.toStringList();
        out.U32(quint32(texts.size()));
        for (const QString &text : texts)
            out.Text(text);
        break;
    }
    case T::Length: WriteLength(out, value.value<QTextLength>()); break;
    case T::LengthList: {
        const QList<QTextLength> lengths = value.value<QList<QTextLength>>();
        out.U32(quint32(lengths.size()));
        for (const QTextLength &length : lengths)
            WriteLength(out, length);
        break;
    }
    case T::Bytes: out.Raw(value.toByteArray()); break;
    case T::TabList: {
        const QList<QTextOption::Tab> tabs = value.value<QList<QTextOption::Tab>>();
        out.U32(quint32(tabs.size()));
        // A tab stop takes 11 bytes: 8 for the position, 1 for the type and 2 for the delimiter.
        for (const QTextOption::Tab &tab : tabs) {
            out.F64(tab.position);
            out.U8(quint8(tab.type));
            out.U16(tab.delimiter.unicode());
        }
        break;
    }
    }
}

QVariant ReadValue(TNativeInput &in, TNativeType type)
{
    switch (type) {
    case T::Bool: {
        // Only 0 and 1 are accepted.
        const quint8 flag = in.U8();
        if (flag > 1)
            in.Fail(QStringLiteral("a yes/no value is %1").arg(flag));
        return bool(flag);
    }
    case T::Int: return in.I32();
    case T::Double: {
        const double number = in.F64();
        if (!std::isfinite(number))
            in.Fail(QStringLiteral("a number is not finite"));
        return number;
    }
    // Remaining here means what is left of this property's slice, not of the file.
    case T::Text: return QString::fromUtf8(in.Raw(in.Remaining()));
    case T::Color: return QColor::fromRgba(in.U32());
    case T::TextList: {
        // Like 9 and 11 below, which are the bytes one length and one tab stop take as WriteValue
        // writes them.
        const quint32 count = in.Count(4, "texts");
        QStringList texts;
        texts.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            texts.append(in.Text());
        return texts;
    }
    case T::Length: return QVariant::fromValue(ReadLength(in));
    case T::LengthList: {
        const quint32 count = in.Count(9, "lengths");
        QList<QTextLength> lengths;
        lengths.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            lengths.append(ReadLength(in));
        return QVariant::fromValue(lengths);
    }
    case T::Bytes: return in.Raw(in.Remaining()).toByteArray();
    case T::TabList: {
        const quint32 count = in.Count(11, "tab stops");
        QList<QTextOption::Tab> tabs;
        tabs.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            const double position = in.F64();
            const quint8 kind = in.U8();
            const char16_t delimiter = in.U16();
            if (!std::isfinite(position))
                in.Fail(QStringLiteral("a tab stop is not at a finite position"));
            // Tab types run from LeftTab to DelimiterTab, 0 to 3.
            if (kind > QTextOption::DelimiterTab)
                in.Fail(QStringLiteral("unknown tab stop kind %1").arg(kind));
            tabs.append(QTextOption::Tab(position, QTextOption::TabType(kind), QChar(delimiter)));
        }
        return QVariant::fromValue(tabs);
    }
    }
    return {};
}

// QTextBlockFormat::setTabPositions for a format held as QTextFormat.
void SetTabPositions(QTextFormat &format, const QList<QTextOption::Tab> &tabs)
{
    // Stored the way QTextBlockFormat::tabPositions, used by ValueOf, reads it back.
    QList<QVariant> list;
    list.reserve(tabs.size());
    for (const QTextOption::Tab &tab : tabs)
        list.append(QVariant::fromValue(tab));
    format.setProperty(QTextFormat::TabPositions, list);
}

} // namespace

TNativeProperties NativePropertiesOf(const QTextFormat &format, TNativeKind kind)
{
    TNativeProperties properties;
    // The kind's sorted key order fixes the order of the result, so equal formats give equal
    // bytes.
    for (const TKeyInfo &info : KeysOf(kind)) {
        QVariant value = ValueOf(format, info);
        if (value.isValid())
            properties.append({info.Key, std::move(value)});
    }
    return properties;
}

QTextFormat NewNativeFormat(TNativeKind kind)
{
    QTextFormat format;
    switch (kind) {
    case TNativeKind::Character: format = QTextCharFormat(); break;
    case TNativeKind::Image: format = QTextImageFormat(); break;
    case TNativeKind::Block: format = QTextBlockFormat(); break;
    case TNativeKind::List: format = QTextListFormat(); break;
    case TNativeKind::Table: format = QTextTableFormat(); break;
    case TNativeKind::Frame: format = QTextFrameFormat(); break;
    case TNativeKind::Cell: format = QTextTableCellFormat(); break;
    // The document's properties are kept on a plain frame format.
    case TNativeKind::Document: format = QTextFrameFormat(); break;
    }
    // Qt's constructors set some defaults (a table's border, a list's
    // indent); the file says exactly which properties are there.
    ClearNativeProperties(format, kind);
    return format;
}

void ClearNativeProperties(QTextFormat &format, TNativeKind kind)
{
    // Only properties the kind maps are cleared; any others stay.
    for (const TKeyInfo &info : KeysOf(kind)) {
        if (info.Property >= 0)
            format.clearProperty(info.Property);
    }
}

void ApplyNativeProperties(const TNativeProperties &properties, QTextFormat &format)
{
    for (const TNativeProperty &property : properties) {
        const TKeyInfo *info = FindKey(property.Key);
        // Keys the reader and writer handle themselves have no property and are passed over.
        if (!info || info->Property < 0)
            continue;
        // Qt reads a list's style as its enum: a value beyond it is no style.
        if (info->Property == QTextFormat::ListStyle && !IsListStyle(property.Value.toInt()))
            continue;
        // Brush colours go back in as brushes, and lists as the types Qt's getters expect.
        if (info->Type == T::Color && info->Brush)
            format.setProperty(info->Property, QBrush(property.Value.value<QColor>()));
        else if (info->Type == T::LengthList)
            format.setProperty(info->Property, property.Value.value<QList<QTextLength>>());
        else if (info->Type == T::TabList)
            SetTabPositions(format, property.Value.value<QList<QTextOption::Tab>>());
        else
            format.setProperty(info->Property, property.Value);
    }
    // Files of earlier versions keep a list's start on a list Qt numbers from 1.
    if (format.isListFormat()) {
        // Only a number style with a start other than 1 is rewritten. The format is then replaced
        // by the list format so that the changes reach the caller.
        QTextListFormat list = format.toListFormat();
        const int start = RichListNumber::Start(list);
        if (RichListNumber::IsNumberStyle(list.intProperty(QTextFormat::ListStyle)) && start != 1) {
            RichListNumber::SetNumbering(list, list.style(), start);
            format = list;
        }
    }
}

bool IsKnownNativeKind(quint8 kind)
{
    // Any byte from the first kind up to the last counts as known.
    return kind >= quint8(TNativeKind::Character) && kind <= quint8(TNativeKind::Document);
}

void WriteNativeProperties(TNativeOutput &out, const TNativeProperties &properties)
{
    // The count is 16 bits; no kind maps more than a few dozen keys.
    out.U16(quint16(properties.size()));
    for (const TNativeProperty &property : properties) {
        const TKeyInfo *info = FindKey(property.Key);
        // Properties from NativePropertiesOf and ReadNativeProperties carry only keys found in the
        // tables.
        Q_ASSERT(info);
        out.U16(property.Key);
        out.U8(quint8(info->Type));
        // The value is framed by its length, which the reader reads as 32 bits and uses to slice
        // the value out.
        const qsizetype mark = out.BeginLength();
        WriteValue(out, info->Type, property.Value);
        out.EndLength(mark);
    }
}

TNativeProperties ReadNativeProperties(TNativeInput &in)
{
    const quint16 count = in.U16();
    TNativeProperties properties;
    for (quint16 i = 0; i < count; ++i) {
        const quint16 key = in.U16();
        const quint8 type = in.U8();
        // The value is sliced before the key is looked up, so an unknown key's value is skipped
        // whole and the next property starts at the right byte.
        TNativeInput value = in.Slice(in.U32(), "property");
        const TKeyInfo *info = FindKey(key);
        if (!info)
            continue;   // a key of a later version
        // A known key written with another type fails rather than being misread.
        if (type != quint8(info->Type))
            value.Fail(QStringLiteral("property %1 has type %2 instead of %3").arg(key).arg(type)
                           .arg(quint8(info->Type)));
        QVariant decoded = ReadValue(value, info->Type);
        // Left-over bytes in a value count as damage.
        if (!value.AtEnd())
            value.Fail(QStringLiteral("property %1 holds more bytes than its value").arg(key));
        // Properties are kept in the order the file holds them.
        properties.append({key, std::move(decoded)});
    }
    return properties;
}
