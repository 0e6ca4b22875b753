/*
 * Prints a client's medical details from the values held in the struct, drawn top to bottom on a
 * report canvas: a title, the client name, the fixed values, the two item lists and the notes. The
 * drawing lives in the job's OnPrint callback, which captures this, and Print runs the job before
 * returning, so the struct is still alive while the callback draws.
 */
#include "medical_printout.h"

#include "printjob.h"
#include "reportcanvas.h"

namespace {
// The caption is printed bold and the value plain, on the same line; the caller ends the line.
void PrintCaptioned(TReportCanvas &canvas, const QString &caption, const QString &value)
{
    canvas.SetBold(true);
    canvas.Print(caption);
    canvas.SetBold(false);
    canvas.Print(value);
}

// A bold heading on a line of its own.
void PrintHeading(TReportCanvas &canvas, const QString &heading)
{
    canvas.SetBold(true);
    canvas.Print(heading);
    canvas.SetBold(false);
    canvas.NewLine();
}
}

void TMedicalPrintout::Print() const
{
    TPrintJob job;
    job.OnPrint = [this](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        // The title is drawn at 14 points; everything after it at 10.
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Client medical details"));
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 10);
        PrintCaptioned(canvas, QStringLiteral("Client: "), ClientName);
        canvas.NewLine();
        canvas.NewLine();
        PrintCaptioned(canvas, QStringLiteral("Height:      "), Height);
        canvas.NewLine();
        PrintCaptioned(canvas, QStringLiteral("Weight:     "), Weight);
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Physician: "));
        canvas.SetBold(false);
        // The physician text goes through PrintMemoBlocks, unlike height and weight, which are
        // printed as single strings.
        canvas.PrintMemoBlocks(Physician, 1.2, 7.0, 0.5);
        canvas.NewLine();
        canvas.NewLine();

        PrintHeading(canvas, QStringLiteral("Medical history:"));
        // Each history row is a bold caption and a plain value, indented by two spaces.
        for (const auto &[caption, value] : History) {
            canvas.SetBold(true);
            canvas.Print(QStringLiteral("  ") + caption);
            canvas.SetBold(false);
            // History rows separate caption and value with a tab, while Other rows print the value
            // directly after the caption.
            canvas.Tab();
            canvas.Print(QStringLiteral("  ") + value);
            canvas.NewLine();
        }
        canvas.NewLine();
        canvas.NewLine();

        PrintHeading(canvas, QStringLiteral("Other:"));
        for (const auto &[caption, value] : Other) {
            PrintCaptioned(canvas, QStringLiteral("  ") + caption, QStringLiteral("  ") + value);
            canvas.NewLine();
        }
        canvas.NewLine();
        canvas.NewLine();

        PrintHeading(canvas, QStringLiteral("Notes:"));
        canvas.SetFont(QStringLiteral("Arial"), 10);
        // The notes are printed as a memo, within the same horizontal limits used for the
        // physician text.
        canvas.PrintMemo(Notes, 0.5, 7.0);
    };
    job.Execute();
}
