#pragma once

#include "pdfoutlines.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

enum TPageSize { psCustom, psA4, psLetter, psLegal };
enum TPageOrientation { poPortrait, poLandscape };

// Writes a PDF file page by page: hands out a drawing surface for the current
// page, adds bookmarks that lead to pages, and carries the document
// information. The pages are drawn with QPdfWriter, so their text is real,
// selectable text; when the document ends, qpdf adds the bookmarks and mends
// the text layer, so that a search finds words drawn with ligatures.
// The file appears only once it is complete.
class TRolePDF
{
public:
    TRolePDF();
    ~TRolePDF();
    TRolePDF(const TRolePDF &) = delete;
    TRolePDF &operator=(const TRolePDF &) = delete;

    QString FileName;
    QString Author;
    QString Title;
    QString Subject;
    QString Keywords;
    QString Creator;
    // Opens the finished file with the desktop's viewer.
    bool AutoLaunch = false;

    // A4, Letter and Legal set the page's width and height; custom leaves them.
    TPageSize PageSize() const { return m_pageSize; }
    void SetPageSize(TPageSize size);
    // Landscape makes the page wider than tall, portrait taller than wide.
    TPageOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPageOrientation orientation);
    // The page size is set in points (1/72 inch) ...
    void SetPageWidth(int points) { m_widthPoints = points; }
    void SetPageHeight(int points) { m_heightPoints = points; }
    int PageWidthPoints() const { return m_widthPoints; }
    int PageHeightPoints() const { return m_heightPoints; }
    // ... and read in pixels of the drawing surface.
    int PageWidth() const;
    int PageHeight() const;
    // Pixels per inch of the drawing surface.
    int Resolution() const;
    // Pages begun so far.
    int PageCount() const { return m_pageCount; }

    // Starts a document with a first page ready for drawing.
    void BeginDoc();
    // Starts the next page, which becomes current.
    void NewPage();
    // Finishes the document and writes the file, then opens it when
    // AutoLaunch is set. Throws EFileError when the file cannot be written.
    void EndDoc();
    // Drawing on it ends up on the current page, in pixels from the paper's
    // top-left corner.
    QPainter &Canvas() { return m_canvas; }
    // A bookmark with this title leading to a page (from 1), under a parent
    // bookmark (-1: top level); answers its handle for use as a parent.
    int AddOutline(const QString &title, int parent, int page);

private:
    TPageSize m_pageSize = psA4;
    TPageOrientation m_orientation = poPortrait;
    int m_widthPoints = 595;
    int m_heightPoints = 842;
    int m_pageCount = 0;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_canvas;
    QList<TPdfOutline> m_outlines;
};
