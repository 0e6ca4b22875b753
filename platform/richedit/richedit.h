#pragma once

#include "pasteformat.h"

#include <QTextEdit>

// The document editor's writing surface. Its document starts as "Normal
// text" (Times New Roman, 12 points) in left-aligned paragraphs; it draws
// what the rich-text layer adds to Qt's drawing (the document's background,
// paragraph borders, horizontal lines and the marks of page breaks) as the
// printout does, dotted grid lines round table cells without borders, and
// copies and pastes like a word processor.
class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // An empty document with the default font and page layout; nothing to
    // undo and not modified.
    void Clear();
    // Replaces the document with one in the native format. A damaged blob
    // leaves what could be read and answers false with the reason. Nothing
    // to undo and not modified afterwards.
    bool LoadNative(const QByteArray &bytes, QString *error = nullptr);
    QByteArray NativeBytes() const;

    void SetShowPageBreaks(bool show);
    bool ShowPageBreaks() const { return m_showPageBreaks; }
    // Paragraph ends, line breaks, tabs and spaces shown as marks.
    void SetShowParagraphMarks(bool show);
    bool ShowParagraphMarks() const { return m_showParagraphMarks; }
    void SetShowGridLines(bool show);
    bool ShowGridLines() const { return m_showGridLines; }

    // The formats the clipboard offers now, best first.
    QList<TPasteFormat> PasteFormats() const;
    // Pastes the clipboard in that one format; false when it is not offered.
    bool PasteAs(TPasteFormat format);

    // Inserts a picture file's bytes at the caret; false with the reason
    // when they are no picture.
    bool InsertPicture(const QByteArray &bytes, QString *error = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ApplyDocumentDefaults();
    bool InsertParagraph();
    void ApplyTextOption();
    bool Paste(const QMimeData *source, TPasteFormat format);
    QPointF ScrollOffset() const;

    bool m_showPageBreaks = true;
    bool m_showParagraphMarks = false;
    bool m_showGridLines = true;
};
