#pragma once

#include "rtfcontrolwords.h"

#include <QTextDocument>

#include <memory>

// The headers and footers of a file with what places them on the pages
// (\titlepg, \facingp, \headery, \footery), kept until the document is read
// and then given to its page layout. Where several sections each have their
// bands, the first band read of each kind counts: a later section's band only
// fills a place the earlier ones left empty.
class TRtfPageBands
{
public:
    // A band read from a \header... or \footer... group.
    void add(TRtfWord word, std::unique_ptr<QTextDocument> band);

    void setTitlePage(bool titlePage) { m_titlePage = titlePage; }
    void setFacingPages(bool facing) { m_facingPages = facing; }
    void setHeaderDistance(int twips) { m_headerDistance = twips; }
    void setFooterDistance(int twips) { m_footerDistance = twips; }

    void apply(QTextDocument &document) const;

private:
    // Per kind (header, footer): the default band (\header, \headerr), the
    // first page's (\headerf) and the left pages' (\headerl).
    enum TPlace { Default, First, Left, Places };
    std::unique_ptr<QTextDocument> m_bands[2][Places];
    bool m_titlePage = false;
    bool m_facingPages = false;
    int m_headerDistance = -1; // twips; -1 not given
    int m_footerDistance = -1;
};
