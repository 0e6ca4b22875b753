#include "richedit.h"

#include "nativeformat.h"
#include "richclipboard.h"
#include "richdecorations.h"
#include "richgridlines.h"
#include "richpicture.h"
#include "richtextproperties.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// "Normal text": the font of everything not formatted otherwise.
QFont NormalTextFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    return font;
}

// Default tab stops every half inch, in Qt's 1/96 inch.
constexpr double DefaultTabDistance = 48;

} // namespace

TRichEdit::TRichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // QTextEdit hands its own font to the document as the default font.
    setFont(NormalTextFont());
    Clear();
}

void TRichEdit::Clear()
{
    QTextDocument *doc = document();
    // Switching undo off and on again also empties its history.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    ApplyDocumentDefaults();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

bool TRichEdit::LoadNative(const QByteArray &bytes, QString *error)
{
    Clear();
    QTextDocument *doc = document();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool read = ReadNative(&buffer, doc, error);
    doc->setUndoRedoEnabled(false);
    doc->setUndoRedoEnabled(true);
    ApplyTextOption();
    setTextCursor(QTextCursor(doc));
    doc->setModified(false);
    return read;
}

QByteArray TRichEdit::NativeBytes() const
{
    return ::NativeBytes(*document());
}

void TRichEdit::SetShowPageBreaks(bool show)
{
    m_showPageBreaks = show;
    viewport()->update();
}

void TRichEdit::SetShowParagraphMarks(bool show)
{
    m_showParagraphMarks = show;
    ApplyTextOption();
}

void TRichEdit::SetShowGridLines(bool show)
{
    m_showGridLines = show;
    viewport()->update();
}

QList<TPasteFormat> TRichEdit::PasteFormats() const
{
    return AvailablePasteFormats(QGuiApplication::clipboard()->mimeData());
}

bool TRichEdit::PasteAs(TPasteFormat format)
{
    return !isReadOnly() && Paste(QGuiApplication::clipboard()->mimeData(), format);
}

bool TRichEdit::InsertPicture(const QByteArray &bytes, QString *error)
{
    QTextCursor cursor = textCursor();
    if (!RichPicture::Insert(cursor, bytes, error))
        return false;
    setTextCursor(cursor);
    return true;
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    return RichClipboard::MimeData(textCursor());
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !AvailablePasteFormats(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    const QList<TPasteFormat> formats = AvailablePasteFormats(source);
    if (formats.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // The best format first; a picture that will not decode leaves the next.
    for (TPasteFormat format : formats) {
        if (Paste(source, format))
            return;
    }
}

void TRichEdit::paintEvent(QPaintEvent *event)
{
    const QPointF offset = ScrollOffset();
    const QRectF view = QRectF(viewport()->rect()).translated(offset);
    {
        // The background stands still in the window: a centred or stretched
        // picture belongs to the whole visible part, however little is repainted.
        QPainter painter(viewport());
        painter.setClipRect(event->rect());
        painter.translate(-offset);
        TRichDecorations::DrawBackground(painter, *document(), view);
    }
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    painter.translate(-offset);
    TRichDecorations::Draw(painter, *document(), view,
                           m_showPageBreaks ? TRichDecorations::PageBreakMarks : TRichDecorations::NoOptions);
    if (m_showGridLines)
        TRichGridLines::Draw(painter, *document(), view);
}

void TRichEdit::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    // Scrolling moves what was drawn; a background picture stands still.
    if (document()->rootFrame()->frameFormat().hasProperty(RichText::DocumentBackgroundPicture))
        viewport()->update();
}

void TRichEdit::mousePressEvent(QMouseEvent *event)
{
    // A right click outside the selection moves the caret there, so that
    // the pop-up menu acts on what was clicked.
    if (event->button() == Qt::RightButton) {
        const QTextCursor current = textCursor();
        const QTextCursor clicked = cursorForPosition(event->position().toPoint());
        const int position = clicked.position();
        if (!current.hasSelection() || position < current.selectionStart() || position > current.selectionEnd())
            setTextCursor(clicked);
    }
    QTextEdit::mousePressEvent(event);
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) && InsertParagraph()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Enter starts a new paragraph like the one it is on, as in a word processor.
// Qt's own Enter differs in three ways that cost a user's layout: on an empty
// paragraph with formatting of its own it only takes the formatting away (so
// Enter twice gave no blank line), and it copies a page break before the
// paragraph and our horizontal rule into the new one (a new page, or a rule,
// per paragraph typed). List items stay with Qt, whose Enter on an empty
// item ends the list, as do Qt's own kinds of paragraph.
bool TRichEdit::InsertParagraph()
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat paragraph = cursor.blockFormat();
    if (isReadOnly() || cursor.currentList() || paragraph.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
        || paragraph.hasProperty(QTextFormat::BlockCodeLanguage))
        return false;
    paragraph.setPageBreakPolicy(paragraph.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    paragraph.clearProperty(RichText::HorizontalRule);
    QTextCharFormat typing = cursor.charFormat();
    if (paragraph.hasProperty(QTextFormat::HeadingLevel)) {
        // After a heading comes an ordinary paragraph.
        paragraph.clearProperty(QTextFormat::HeadingLevel);
        typing = QTextCharFormat();
    }
    cursor.insertBlock(paragraph, typing);  // a selection goes in the same undo step
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void TRichEdit::ApplyDocumentDefaults()
{
    QTextDocument *doc = document();
    doc->setDefaultFont(NormalTextFont());
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(DefaultTabDistance);
    doc->setDefaultTextOption(option);
    ApplyTextOption();
    // The page layout and background are the program's defaults again.
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    for (int property = RichText::PageWidthMm; property <= RichText::DocumentBackgroundPicture; ++property)
        root.clearProperty(property);
    doc->rootFrame()->setFrameFormat(root);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    QTextCursor(doc).setBlockFormat(left);
    setCurrentCharFormat(QTextCharFormat());
}

void TRichEdit::ApplyTextOption()
{
    QTextDocument *doc = document();
    QTextOption option = doc->defaultTextOption();
    const QTextOption::Flags marks = QTextOption::ShowLineAndParagraphSeparators | QTextOption::ShowTabsAndSpaces;
    option.setFlags(m_showParagraphMarks ? option.flags() | marks : option.flags() & ~marks);
    doc->setDefaultTextOption(option);
}

bool TRichEdit::Paste(const QMimeData *source, TPasteFormat format)
{
    QTextCursor cursor = textCursor();
    if (!RichClipboard::Paste(cursor, source, format))
        return false;
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

QPointF TRichEdit::ScrollOffset() const
{
    const QScrollBar *horizontal = horizontalScrollBar();
    const double x = isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
    return {x, double(verticalScrollBar()->value())};
}
