/*
 * Prints a recorded printout by wrapping it as pages for PrintPages.
 */
#include "reportoutputs.h"

#include "pageprinter.h"
#include "reportpages.h"

bool PrintReport(const TReportDocument &doc)
{
    return PrintPages(TReportPages(doc));
}
