#pragma once

#include <QPdfDocument>
#include <QString>
#include <QStringList>

// The text of each page of a PDF file, its white space simplified; one
// entry "<unreadable PDF>" when the file cannot be read.
inline QStringList PageTexts(const QString &pdfPath)
{
    QPdfDocument pdf;
    if (pdf.load(pdfPath) != QPdfDocument::Error::None)
        return {QStringLiteral("<unreadable PDF>")};
    QStringList texts;
    for (int page = 0; page < pdf.pageCount(); ++page)
        texts << pdf.getAllText(page).text().simplified();
    return texts;
}
