#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <functional>

// The bookmark tree of a PDF file as lines "title -> page", children
// indented by two blanks. For tests that link the rich-text layer (and qpdf).
inline QStringList Bookmarks(const QString &path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    const auto pageNumber = [&](QPDFObjectHandle page) {
        for (size_t index = 0; index < pages.size(); ++index) {
            if (pages.at(index).getObjectHandle().getObjGen() == page.getObjGen())
                return int(index + 1);
        }
        return 0;
    };
    QStringList lines;
    std::function<void(std::vector<QPDFOutlineObjectHelper>, const QString &)> walk =
        [&](std::vector<QPDFOutlineObjectHelper> items, const QString &indent) {
            for (QPDFOutlineObjectHelper &item : items) {
                lines << QStringLiteral("%1%2 -> %3").arg(indent, QString::fromStdString(item.getTitle()))
                             .arg(pageNumber(item.getDestPage()));
                walk(item.getKids(), indent + QStringLiteral("  "));
            }
        };
    QPDFOutlineDocumentHelper outlines(pdf);
    walk(outlines.getTopLevelOutlines(), QString());
    return lines;
}

// How many pictures each page of a PDF file draws, page by page.
inline QList<int> PicturesPerPage(const QString &path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QList<int> counts;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages())
        counts << int(page.getImages().size());
    return counts;
}
