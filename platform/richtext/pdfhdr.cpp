/*
 * Keeps the page size in points and exposes a drawing surface in CanvasDpi pixels. BeginDoc makes
 * a QPdfWriter that writes into an in-memory buffer and opens the painter on it. NewPage and
 * EndDoc do nothing until BeginDoc has run. EndDoc closes the painter and writer, passes the bytes
 * with the collected bookmarks and document information to CompletePdf, and saves the result.
 */
#include "pdfhdr.h"

#include "dialogs.h"
#include "errors.h"
#include "savefile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <utility>

namespace {

// Pixels per inch of the drawing surface: fine enough that text placed in
// whole pixels lands where the layout meant it.
constexpr int CanvasDpi = 1200;
constexpr double PointsPerInch = 72.0;

}

TRolePDF::TRolePDF()
    : m_buffer(&m_bytes)
{
}

TRolePDF::~TRolePDF()
{
    // A document that was begun but never ended still has an active painter, which is ended here
    // before it is destroyed.
    if (m_canvas.isActive())
        m_canvas.end();
}

void TRolePDF::SetPageSize(TPageSize size)
{
    m_pageSize = size;
    switch (size) {
    case psA4: m_widthPoints = 595; m_heightPoints = 842; break;
    case psLetter: m_widthPoints = 612; m_heightPoints = 792; break;
    case psLegal: m_widthPoints = 612; m_heightPoints = 1008; break;
    case psCustom: break;
    }
}

void TRolePDF::SetOrientation(TPageOrientation orientation)
{
    m_orientation = orientation;
    const bool wide = m_widthPoints > m_heightPoints;
    // The sides are swapped only when they disagree with the orientation, and a square page is
    // never swapped. Example: A4 at 595×842 set to landscape becomes 842×595.
    if ((orientation == poLandscape && m_widthPoints < m_heightPoints) || (orientation == poPortrait && wide))
        std::swap(m_widthPoints, m_heightPoints);
}

int TRolePDF::PageWidth() const
{
    // Example: 595 points × 1200 / 72 = 9916.67, which rounds to 9917 pixels.
    return qRound(m_widthPoints * CanvasDpi / PointsPerInch);
}

int TRolePDF::PageHeight() const
{
    return qRound(m_heightPoints * CanvasDpi / PointsPerInch);
}

int TRolePDF::Resolution() const
{
    return CanvasDpi;
}

void TRolePDF::BeginDoc()
{
    if (m_canvas.isActive())
        m_canvas.end();
    // The writer that writes into the buffer is destroyed before the buffer is closed and its
    // bytes are cleared.
    m_writer.reset();
    m_buffer.close();
    m_bytes.clear();
    m_outlines.clear();
    m_buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(CanvasDpi);
    m_writer->setTitle(Title);
    m_writer->setCreator(Creator);
    // The exact size asked for, not the nearest standard paper; a landscape
    // page is a portrait paper turned.
    const bool landscape = m_widthPoints > m_heightPoints;
    // Example: 842×595 is set up as a 595×842 portrait paper marked landscape.
    const QSizeF portrait = landscape ? QSizeF(m_heightPoints, m_widthPoints) : QSizeF(m_widthPoints, m_heightPoints);
    m_writer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    m_canvas.begin(m_writer.get());
    m_pageCount = 1;
}

void TRolePDF::NewPage()
{
    if (!m_writer)
        return;
    m_writer->newPage();
    ++m_pageCount;
}

void TRolePDF::EndDoc()
{
    if (!m_writer)
        return;
    // Ending the painter before the writer is destroyed lets the PDF be finished into the buffer
    // before its bytes are taken.
    m_canvas.end();
    m_writer.reset();
    m_buffer.close();
    QByteArray bytes = std::exchange(m_bytes, QByteArray());
    bytes = CompletePdf(bytes, m_outlines, TPdfInfo{Title, Author, Subject, Keywords, Creator});
    // If CompletePdf throws, this line is never reached, so no file is written.
    SaveWholeFile(FileName, bytes);
    if (AutoLaunch)
        Dialogs().ShellOpen(FileName);
}

int TRolePDF::AddOutline(const QString &title, int parent, int page)
{
    // A parent that is not an existing handle puts the bookmark at the top level. The handle
    // returned is the bookmark's index in the list.
    m_outlines.append(TPdfOutline{title, parent >= 0 && parent < m_outlines.size() ? parent : -1, page});
    return int(m_outlines.size() - 1);
}
