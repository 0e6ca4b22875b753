#pragma once

#include "richparagraphspin.h"

#include <QColor>
#include <QDialog>
#include <QTextBlockFormat>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QTextCursor;
class QTextEdit;
namespace Ui { class TfrmParagraphBorders; }

// The editor's Paragraph Borders and Background window: which sides of the
// selected paragraphs have a border and how wide (points), the one colour
// of the borders, the gap between border and text, and the paragraphs'
// background colour. A preview shows the caret's paragraph with the choice.
// What the paragraphs do not share shows blank (a half-ticked box) and is
// applied only when the user sets it.
class TfrmParagraphBorders : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParagraphBorders(QWidget *parent = nullptr);
    ~TfrmParagraphBorders() override;

    void Load(const QTextCursor &cursor);
    // Applies what the user changed to every selected paragraph, as one undo step.
    void Apply(QTextCursor &cursor) const;
    QTextBlockFormat Changed(const QTextBlockFormat &format) const;

    // The colours chosen so far; invalid: none chosen / mixed, or no background.
    QColor BorderColor() const { return m_color; }
    QColor Background() const { return m_background; }

    Ui::TfrmParagraphBorders *ui() const { return m_ui.get(); }

private:
    struct TSide
    {
        int Property;
        QCheckBox *Check;
        TRichParagraphSpin Width;
        Qt::CheckState Shown = Qt::Unchecked;
    };

    void SideToggled(TSide &side);
    void ChooseBorderColor();
    void ChooseBackground();
    void UpdateControls();

    std::unique_ptr<Ui::TfrmParagraphBorders> m_ui;
    std::array<TSide, 4> m_sides;
    TRichParagraphSpin m_padding;
    QColor m_color;
    QColor m_shownColor;
    QColor m_background;
    QColor m_shownBackground;
    Qt::CheckState m_shownBackgroundState = Qt::Unchecked;
    QTextBlockFormat m_sample;   // the caret's paragraph, for the preview
};

// Runs the window on the editor's selection; true when the user chose OK.
bool RunParagraphBordersDialog(QTextEdit *editor);
