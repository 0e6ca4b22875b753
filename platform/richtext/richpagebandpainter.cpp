/*
 * Lays out a header or footer for one device and puts page numbers in place of its page field
 * runs. FillRichPageFields finds every run carrying RichText::PageField, then rewrites them from
 * the last to the first, asking `pageAt` for each run's page. TRichPageBandLayout works on its own
 * clone of the band: it adds the pictures, scales the indents, and binds the clone to the caller's
 * device and width. ShowPage then fills the fields for one page, and Height and Draw measure and
 * paint the filled copy.
 */
#include "richpagebandpainter.h"

#include "richdecorations.h"
#include "richpages.h"
#include "richtextproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <vector>

namespace {

QString PageFieldText(const QTextCharFormat &format, int page, int pageCount)
{
    switch (RichText::TPageField(format.intProperty(RichText::PageField))) {
    case RichText::TPageField::PageNumber: return QString::number(page);
    case RichText::TPageField::PageCount: return QString::number(pageCount);
    }
    // An unknown field value gives empty text, which the caller skips, so the editor's text of the
    // run stays.
    return {};
}

} // namespace

bool FillRichPageFields(QTextDocument &doc, const std::function<int(int position)> &pageAt, int pageCount)
{
    struct TField
    {
        int Position;
        int Length;
        QTextCharFormat Format;
    };
    // The runs are collected before anything changes, because each replacement alters the
    // fragments the loop walks.
    std::vector<TField> fields;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().hasProperty(RichText::PageField))
                fields.push_back({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }
    // From the end, so the positions of the fields before stay valid.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        const QString text = PageFieldText(field->Format, pageAt(field->Position), pageCount);
        if (text.isEmpty())
            continue;
        // The cursor selects the whole run, and insertText replaces it in the run's own format, so
        // the new text is still a field. For example, a run "#" of length 1 at position 10 on page
        // 12 becomes "12", of length 2; earlier runs keep their positions.
        QTextCursor cursor(&doc);
        cursor.setPosition(field->Position);
        cursor.setPosition(field->Position + field->Length, QTextCursor::KeepAnchor);
        cursor.insertText(text, field->Format);
    }
    // Answers whether any field was found, even when none of them produced text.
    return !fields.empty();
}

// The clone leaves the caller's band untouched. The device is set before the width so the layout
// measures fonts at the device's resolution. A zero document margin makes the band start exactly
// at Draw's `topLeft`.
TRichPageBandLayout::TRichPageBandLayout(const QTextDocument &band, QPaintDevice *device, double width,
                                         double indentScale)
    : m_doc(band.clone())
{
    ProvideRichPictures(*m_doc);
    ScaleRichParagraphIndents(*m_doc, indentScale);
    m_doc->documentLayout()->setPaintDevice(device);
    m_doc->setDocumentMargin(0);
    m_doc->setTextWidth(width);
}

TRichPageBandLayout::~TRichPageBandLayout() = default;

void TRichPageBandLayout::ShowPage(int page, int pageCount)
{
    // Every position gives the same page, because the whole band stands on that one page.
    FillRichPageFields(*m_doc, [page](int) { return page; }, pageCount);
}

double TRichPageBandLayout::Height() const
{
    // The height is in units of the device given to the constructor.
    return m_doc->documentLayout()->documentSize().height();
}

void TRichPageBandLayout::Draw(QPainter &painter, QPointF topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    // The text colour is black, whatever palette the painter's target has.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&painter, context);
    // Decorations are drawn over the text, in the same translated coordinates, across the band's
    // whole laid-out size.
    TRichDecorations::Draw(painter, *m_doc, QRectF(QPointF(0, 0), m_doc->documentLayout()->documentSize()));
    painter.restore();
}
