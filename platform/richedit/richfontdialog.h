#pragma once

#include <QColor>
#include <QDialog>
#include <QTextCharFormat>
#include <memory>
#include <optional>

namespace Ui { class TfrmRichFont; }

// The editor's Font window: family, style, size, colour and effects of the
// selected text. Callers run it through Dialogs().Exec and merge
// ChangedFormat() into the selection, so that what the user left alone stays
// as it was in every part of a selection of mixed formats.
class TfrmRichFont : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRichFont(QWidget *parent = nullptr);
    ~TfrmRichFont() override;

    // Shows the format; a family or size the format does not hold shows blank.
    void SetFormat(const QTextCharFormat &format);
    // Only the properties the user changed since SetFormat.
    QTextCharFormat ChangedFormat() const;

    Ui::TfrmRichFont *ui() const { return m_ui.get(); }

private:
    // What the controls show, compared with what they showed after SetFormat.
    struct TChoice
    {
        QString Family;
        bool Bold = false;
        bool Italic = false;
        QString Size;
        QColor Color;   // invalid: the text keeps its own colour
        bool Underline = false;
        bool StrikeOut = false;
        bool Overline = false;
        bool AllCaps = false;
    };

    TChoice Current() const;
    // The typed size in points, or nothing when the text is no size.
    std::optional<double> SizeValue() const;
    void ChooseColor();
    void UpdatePreview();
    void Confirm();

    std::unique_ptr<Ui::TfrmRichFont> m_ui;
    QColor m_color;
    TChoice m_shown;
};
