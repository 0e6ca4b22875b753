#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One bookmark of a PDF: its title, the bookmark it stands under (an index
// into the same list, or -1 for the top level) and its page (from 1).
struct TPdfOutline
{
    QString Title;
    int Parent = -1;
    int Page = 1;
};

// The document information a PDF carries besides its pages.
struct TPdfInfo
{
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    QString Creator;
};

// Completes a PDF that QPdfWriter finished: mends its text layer
// (pdftextlayer.h), adds the bookmark tree and the document information, and
// answers the new file's bytes. Bookmarks are listed parents first; each
// points to the top of its page. Throws EFileError when the PDF cannot be
// read.
QByteArray CompletePdf(const QByteArray &pdf, const QList<TPdfOutline> &outlines, const TPdfInfo &info);
