#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <memory>

class TRtfTable;

// A run of text with one character format; a picture is one U+FFFC with an
// image format.
struct TRtfRun {
    QString text;
    QTextCharFormat format;
};

// The list a paragraph belongs to: paragraphs with the same key and level
// share one Qt list.
struct TRtfListRef {
    QString key; // empty: no list
    int level = 0; // 0 to 8
    QTextListFormat format;
};

// One paragraph as read, before it is placed in the document or a table cell.
struct TRtfParagraph {
    QTextBlockFormat block;
    QTextCharFormat mark; // the character format of the paragraph mark
    QList<TRtfRun> runs;
    TRtfListRef list;
    // Set instead of text: a table read inside a table's cell, placed here.
    std::shared_ptr<const TRtfTable> table;

    bool isEmpty() const { return runs.isEmpty(); }

    void append(const QString &text, const QTextCharFormat &format)
    {
        if (text.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().format == format && !format.isImageFormat())
            runs.last().text += text;
        else
            runs.append({text, format});
    }
};
