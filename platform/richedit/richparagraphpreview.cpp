/*
 * Shows sample text laid out in a given paragraph format: SetFormat writes the format into the one
 * paragraph of a private document and repaints, Format reads it back, and paintEvent draws the
 * document with its decorations.
 */
#include "richparagraphpreview.h"

#include "richdecorations.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextFrame>

namespace {
// Room around the paragraph for its borders and padding.
constexpr int Margin = 24;
}

TRichParagraphPreview::TRichParagraphPreview(QWidget *parent)
    : QWidget(parent)
{
    // The margin leaves room around the text for borders and padding.
    m_doc.setDocumentMargin(Margin);
    m_doc.setPlainText(QStringLiteral("The quick brown fox jumps over the lazy dog. "
                                      "The quick brown fox jumps over the lazy dog."));
    setAccessibleName(QStringLiteral("Preview"));
    setMinimumHeight(90);
}

void TRichParagraphPreview::SetFormat(const QTextBlockFormat &format)
{
    QTextCursor(&m_doc).setBlockFormat(format);
    update();
}

QTextBlockFormat TRichParagraphPreview::Format() const
{
    return m_doc.begin().blockFormat();
}

QSize TRichParagraphPreview::sizeHint() const
{
    return {280, 110};
}

void TRichParagraphPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Text width follows the widget so the sample wraps as wide as it is shown.
    m_doc.setTextWidth(width());
}

void TRichParagraphPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setClipRect(rect());
    m_doc.drawContents(&painter, rect());
    TRichDecorations::Draw(painter, m_doc, rect());
}
