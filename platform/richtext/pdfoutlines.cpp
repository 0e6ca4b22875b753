/*
 * Opens a finished PDF in qpdf from memory, rewrites its ToUnicode maps, fills in the /Info
 * dictionary, adds a bookmark tree when there are bookmarks, and writes the whole file back to
 * memory. Any qpdf exception is turned into EFileError.
 */
#include "pdfoutlines.h"

#include "errors.h"
#include "pdftextlayer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <vector>

namespace {

QPDFObjectHandle Text(const QString &text)
{
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

// The destination "top of page, zoom unchanged".
QPDFObjectHandle PageTop(QPDFPageObjectHelper &page)
{
    // The destination [page /XYZ left top null] places the media box's top-left corner at the top
    // of the window, and the null zoom leaves the zoom unchanged.
    const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    return QPDFObjectHandle::newArray({page.getObjectHandle(), QPDFObjectHandle::newName("/XYZ"),
                                       QPDFObjectHandle::newReal(box.llx, 2),
                                       QPDFObjectHandle::newReal(box.ury, 2), QPDFObjectHandle::newNull()});
}

void SetInfo(QPDF &pdf, const TPdfInfo &info)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle dictionary = trailer.getKey("/Info");
    // If the trailer has no /Info dictionary, a new indirect one is made. Empty fields are
    // skipped, so values already in the file stay.
    if (!dictionary.isDictionary()) {
        dictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dictionary);
    }
    const std::pair<const char *, const QString *> entries[] = {
        {"/Title", &info.Title}, {"/Author", &info.Author}, {"/Subject", &info.Subject},
        {"/Keywords", &info.Keywords}, {"/Creator", &info.Creator}};
    for (const auto &[key, value] : entries) {
        if (!value->isEmpty())
            dictionary.replaceKey(key, Text(*value));
    }
}

// Builds the /Outlines dictionary: every item links to its parent, its
// neighbours and its first and last child; all items are shown open.
void SetOutlines(QPDF &pdf, const QList<TPdfOutline> &outlines)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));

    std::vector<QPDFObjectHandle> items;
    for (const TPdfOutline &outline : outlines) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", Text(outline.Title));
        // Out-of-range pages are clamped. Example: with 3 pages, page 0 gives index 0 and page 9
        // gives index 2.
        const int page = std::clamp(outline.Page, 1, int(pages.size())) - 1;
        item.replaceKey("/Dest", PageTop(pages.at(page)));
        items.push_back(item);
    }
    // Children of each item in order, index -1 standing for the root.
    const auto parentOf = [&](qsizetype index) {
        const int parent = outlines.at(index).Parent;
        // Only an earlier item can be a parent. A parent that points to itself, forward, or
        // outside the list attaches the item to the root.
        return parent >= 0 && parent < index ? items.at(parent) : root;
    };
    std::vector<int> counts(items.size(), 0);
    int rootCount = 0;
    for (qsizetype index = 0; index < outlines.size(); ++index) {
        QPDFObjectHandle item = items.at(index);
        QPDFObjectHandle parent = parentOf(index);
        item.replaceKey("/Parent", parent);
        // /Last always holds the newest child, so siblings are chained through /Prev and /Next in
        // list order.
        if (parent.hasKey("/Last")) {
            QPDFObjectHandle previous = parent.getKey("/Last");
            previous.replaceKey("/Next", item);
            item.replaceKey("/Prev", previous);
        } else {
            parent.replaceKey("/First", item);
        }
        parent.replaceKey("/Last", item);
        // An open item counts every item below it; so does the root.
        ++rootCount;
        // Every ancestor of the item gets one more in its count. Example: for A (-1), B (0) and C
        // (1), A counts 2, B counts 1, and the root counts 3.
        for (int ancestor = outlines.at(index).Parent; ancestor >= 0 && ancestor < index;
             ancestor = outlines.at(ancestor).Parent)
            ++counts.at(ancestor);
    }
    for (size_t index = 0; index < items.size(); ++index) {
        // Items with no children get no /Count.
        if (counts.at(index) > 0)
            items.at(index).replaceKey("/Count", QPDFObjectHandle::newInteger(counts.at(index)));
    }
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(rootCount));
    pdf.getRoot().replaceKey("/Outlines", root);
    // Viewers open with the bookmarks showing.
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

}

QByteArray CompletePdf(const QByteArray &bytes, const QList<TPdfOutline> &outlines, const TPdfInfo &info)
{
    try {
        QPDF pdf;
        // The name "document.pdf" only labels the input for qpdf's messages.
        pdf.processMemoryFile("document.pdf", bytes.constData(), size_t(bytes.size()));
        MendPdfTextLayer(pdf);
        SetInfo(pdf, info);
        if (!outlines.isEmpty())
            SetOutlines(pdf, outlines);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // The QByteArray copies the writer's buffer, which is released when the shared pointer
        // goes.
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &error) {
        throw EFileError(
            QStringLiteral("Cannot complete the PDF: %1").arg(QString::fromStdString(error.what())));
    }
}
