#pragma once

#include "richparagraphspin.h"

#include <QDialog>
#include <QTextBlockFormat>
#include <memory>
#include <optional>

class QTextCursor;
class QTextEdit;
namespace Ui { class TfrmParagraph; }

// The editor's Paragraph window: alignment, indents (centimetres), spacing
// before and after (points) and line spacing of the selected paragraphs.
// A value the paragraphs do not share shows blank and is applied only when
// the user sets it.
class TfrmParagraph : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParagraph(QWidget *parent = nullptr);
    ~TfrmParagraph() override;

    // Shows the values of the caret's paragraph or of the selected ones.
    void Load(const QTextCursor &cursor);
    // Applies what the user changed to every selected paragraph, as one undo step.
    void Apply(QTextCursor &cursor) const;
    // One paragraph's format with the user's changes.
    QTextBlockFormat Changed(const QTextBlockFormat &format) const;

    Ui::TfrmParagraph *ui() const { return m_ui.get(); }

    // The line spacings in the order of the list.
    enum TLineSpacing { Single, OneAndHalf, Double, Exactly };

private:
    void UpdateFirstLineRange();
    void LineSpacingChosen();
    void EnableLineHeight();

    std::unique_ptr<Ui::TfrmParagraph> m_ui;
    TRichParagraphSpin m_left;
    TRichParagraphSpin m_right;
    TRichParagraphSpin m_firstLine;
    TRichParagraphSpin m_before;
    TRichParagraphSpin m_after;
    TRichParagraphSpin m_lineHeight;
    int m_shownAlignment = -1;
    int m_shownLineSpacing = -1;
    // The smallest left indent of the paragraphs, in centimetres: the first
    // line reaches no further left than this while the left box is blank.
    double m_leastLeft = 0;
};

// Runs the window on the editor's selection; true when the user chose OK.
bool RunParagraphDialog(QTextEdit *editor);
