#pragma once

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QWidget>

// A few lines of sample text in a paragraph of the given format, drawn as
// the editor draws it: Qt lays the paragraph out and paints its background,
// TRichDecorations adds the borders.
class TRichParagraphPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TRichParagraphPreview(QWidget *parent = nullptr);

    void SetFormat(const QTextBlockFormat &format);
    QTextBlockFormat Format() const;
    const QTextDocument &Document() const { return m_doc; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextDocument m_doc;
};
