#include "richdecorations.h"

#include "richlistbullet.h"
#include "richlistnumber.h"
#include "richtextproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace {

constexpr double PointsPerInch = 72.0;

// Device units per inch of the document's layout: its paint device, or the screen.
double LayoutDpi(const QTextDocument &doc)
{
    if (const QPaintDevice *device = doc.documentLayout()->paintDevice())
        return device->logicalDpiY();
    return RichFormatDpi();
}

QColor ColorProperty(const QTextFormat &format, int property, const QColor &fallback)
{
    const QColor color = format.colorProperty(property);
    return color.isValid() ? color : fallback;
}

// The colour of normal text in a paragraph.
QColor TextColor(const QTextBlock &block)
{
    const QBrush brush = block.charFormat().foreground();
    return brush.style() != Qt::NoBrush ? brush.color() : QColor(Qt::black);
}

// Which box a paragraph belongs to: paragraphs of one frame or table cell
// that follow each other with the same border share one box.
struct TPlace
{
    const QTextFrame *Frame = nullptr;
    int Row = -1;
    int Column = -1;
    bool operator==(const TPlace &) const = default;
};

TPlace PlaceOf(const QTextDocument &doc, const QTextBlock &block)
{
    TPlace place;
    place.Frame = doc.frameAt(block.position());
    if (const auto *table = qobject_cast<const QTextTable *>(place.Frame)) {
        const QTextTableCell cell = table->cellAt(block.position());
        place.Row = cell.row();
        place.Column = cell.column();
    }
    return place;
}

// The rectangle of a paragraph's lines that show within the view, in
// document coordinates; left and right are the edges of the text column.
QRectF LinesWithin(const QTextDocument &doc, const QTextBlock &block, const QRectF &view)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return {};
    const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
    // Qt lays a first-line indent out in device units as it stands.
    const double textIndent = block.blockFormat().textIndent();
    QRectF lines;
    for (int index = 0; index < layout->lineCount(); ++index) {
        const QTextLine line = layout->lineAt(index);
        QRectF rect = line.rect().translated(origin);
        if (index == 0)
            rect.setLeft(std::min(rect.left(), rect.left() - textIndent));
        // Lines never straddle a page: one that reaches into the view lies in it.
        if (rect.bottom() <= view.top() + 0.5 || rect.top() >= view.bottom() - 0.5)
            continue;
        lines = lines.isNull() ? rect : lines.united(rect);
    }
    return lines;
}

struct TBorder
{
    double Left = 0;    // widths in device units
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double Padding = 0;
    QColor Color;

    bool IsEmpty() const { return Left <= 0 && Top <= 0 && Right <= 0 && Bottom <= 0; }
    bool operator==(const TBorder &) const = default;
};

TBorder BorderOf(const QTextBlockFormat &format, double pointScale)
{
    const auto width = [&](int property) { return std::max(0.0, format.doubleProperty(property)) * pointScale; };
    TBorder border;
    border.Left = width(RichText::BorderLeftWidth);
    border.Top = width(RichText::BorderTopWidth);
    border.Right = width(RichText::BorderRightWidth);
    border.Bottom = width(RichText::BorderBottomWidth);
    border.Padding = width(RichText::BorderPadding);
    border.Color = ColorProperty(format, RichText::BorderColor, Qt::black);
    return border;
}

// Each side a filled band outside the padded text, so that sides of
// different widths meet in clean corners.
void DrawBorder(QPainter &painter, const QRectF &lines, const TBorder &border)
{
    const QRectF inner = lines.adjusted(-border.Padding, -border.Padding, border.Padding, border.Padding);
    const QRectF outer = inner.adjusted(-border.Left, -border.Top, border.Right, border.Bottom);
    if (border.Left > 0)
        painter.fillRect(QRectF(outer.left(), outer.top(), border.Left, outer.height()), border.Color);
    if (border.Right > 0)
        painter.fillRect(QRectF(inner.right(), outer.top(), border.Right, outer.height()), border.Color);
    if (border.Top > 0)
        painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), border.Top), border.Color);
    if (border.Bottom > 0)
        painter.fillRect(QRectF(outer.left(), inner.bottom(), outer.width(), border.Bottom), border.Color);
}

void DrawRule(QPainter &painter, const QTextBlock &block, const QRectF &lines, double pointScale)
{
    const QTextBlockFormat format = block.blockFormat();
    const double points = format.hasProperty(RichText::HorizontalRuleWidth)
        ? format.doubleProperty(RichText::HorizontalRuleWidth) : 1.0;
    // Never thinner than a hairline of the device.
    const double width = std::max(points * pointScale, 1.0);
    const QColor color = ColorProperty(format, RichText::HorizontalRuleColor, TextColor(block));
    painter.fillRect(QRectF(lines.left(), lines.center().y() - width / 2, lines.width(), width), color);
}

// The background picture decoded once for all the pages and repaints that draw it.
QPixmap BackgroundPixmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const QString key = QStringLiteral("kavro-background-%1-%2").arg(qHash(bytes)).arg(bytes.size());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(QImage::fromData(bytes));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// The bullet character or number of a list Qt draws no marker for, where Qt
// draws its own: a space before the first line's text, on its baseline, in
// the font and colour of the paragraph's first character. Laid out for the
// document's paint device, as Qt lays out its list numbers.
void DrawOwnMarker(QPainter &painter, const QTextDocument &doc, const QTextBlock &block, const QRectF &view)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const QTextLine first = layout->lineAt(0);
    const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
    const QRectF line = first.rect().translated(origin);
    if (line.bottom() <= view.top() + 0.5 || line.top() >= view.bottom() - 0.5)
        return;
    const QTextCharFormat format = QTextCursor(block).charFormat();
    QPaintDevice *device = doc.documentLayout()->paintDevice();
    QFont font = format.font();
    const QString bulletFont = block.textList()->format().stringProperty(RichText::ListBulletFont);
    if (!bulletFont.isEmpty())
        font.setFamilies({bulletFont});
    if (device)
        font = QFont(font, device);
    const QString markerText = RichListNumber::MarkerText(*block.textList(), block);
    if (markerText.isEmpty())
        return;
    QTextLayout marker(markerText, font, device);
    marker.beginLayout();
    QTextLine markerLine = marker.createLine();
    marker.endLayout();
    if (!markerLine.isValid())
        return;
    const double space = QFontMetricsF(font, device).horizontalAdvance(u' ');
    const QRectF text = first.naturalTextRect().translated(origin);
    const double x = block.textDirection() == Qt::RightToLeft ? text.right() + space
                                                               : text.left() - space - markerLine.naturalTextWidth();
    const double baseline = line.top() + first.ascent();
    const QBrush brush = format.foreground();
    painter.setPen(brush.style() != Qt::NoBrush ? brush.color() : QColor(Qt::black));
    marker.draw(&painter, QPointF(x, baseline - markerLine.ascent()));
}

void DrawPageBreakMark(QPainter &painter, const QRectF &lines, double pointScale)
{
    QPen pen(Qt::gray, pointScale * 0.75, Qt::DashLine);
    painter.setPen(pen);
    const double y = lines.top() - pointScale;
    painter.drawLine(QPointF(lines.left(), y), QPointF(lines.right(), y));
}

}

double RichFormatDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

void TRichDecorations::DrawBackground(QPainter &painter, const QTextDocument &doc, const QRectF &area)
{
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    const QColor color = format.colorProperty(RichText::DocumentBackgroundColor);
    if (color.isValid())
        painter.fillRect(area, color);
    const QPixmap picture = BackgroundPixmap(format.property(RichText::DocumentBackgroundPicture).toByteArray());
    if (picture.isNull())
        return;
    // The picture's own size is its size on a screen of the formats' resolution.
    const double scale = LayoutDpi(doc) / RichFormatDpi();
    const QSizeF size = QSizeF(picture.size()) * scale;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    switch (RichText::TBackgroundPosition(format.intProperty(RichText::DocumentBackgroundPosition))) {
    case RichText::TBackgroundPosition::Centered:
        painter.drawPixmap(QRectF(area.center() - QPointF(size.width(), size.height()) / 2, size), picture,
                           QRectF(picture.rect()));
        break;
    case RichText::TBackgroundPosition::Stretched:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(area, picture, QRectF(picture.rect()));
        break;
    case RichText::TBackgroundPosition::TopLeft:
        painter.drawPixmap(QRectF(area.topLeft(), size), picture, QRectF(picture.rect()));
        break;
    case RichText::TBackgroundPosition::Tiled:
    default:
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        painter.drawTiledPixmap(QRectF(QPointF(0, 0), area.size() / scale), picture);
        break;
    }
    painter.restore();
}

void TRichDecorations::Draw(QPainter &painter, const QTextDocument &doc, const QRectF &view, int options)
{
    const double dpi = LayoutDpi(doc);
    const double pointScale = dpi / PointsPerInch;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A box still open: consecutive paragraphs with the same border share it.
    QRectF boxLines;
    TBorder boxBorder;
    TPlace boxPlace;
    QTextBlock boxLast;
    const auto closeBox = [&] {
        if (!boxLines.isNull())
            DrawBorder(painter, boxLines, boxBorder);
        boxLines = QRectF();
    };

    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const bool rule = format.boolProperty(RichText::HorizontalRule);
        const TBorder border = rule ? TBorder() : BorderOf(format, pointScale);
        const bool mark = (options & PageBreakMarks)
            && (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        const bool marker = block.textList() && RichListBullet::IsOwnBullet(block.textList()->format());
        if (!rule && border.IsEmpty() && !mark && !marker)
            continue;
        if (!block.isVisible())
            continue;
        if (marker)
            DrawOwnMarker(painter, doc, block, view);
        const QRectF lines = LinesWithin(doc, block, view);
        if (lines.isNull())
            continue;
        if (rule)
            DrawRule(painter, block, lines, pointScale);
        if (mark)
            DrawPageBreakMark(painter, lines, pointScale);
        if (border.IsEmpty())
            continue;
        const TPlace place = PlaceOf(doc, block);
        const bool continues = !boxLines.isNull() && boxLast.next() == block && boxBorder == border
            && boxPlace == place && qAbs(boxLines.left() - lines.left()) < 0.5
            && qAbs(boxLines.right() - lines.right()) < 0.5;
        if (continues) {
            boxLines = boxLines.united(lines);
        } else {
            closeBox();
            boxLines = lines;
            boxBorder = border;
            boxPlace = place;
        }
        boxLast = block;
    }
    closeBox();
    painter.restore();
}
