#pragma once

#include <QString>

// Where a printout goes: the first question every print job asks.
struct TPrintOutput
{
    enum TKind { Printer, Preview, PdfFile, RtfFile, HtmlFile };
    TKind Kind = Preview;
    QString Path;   // the file for the three file kinds
};
