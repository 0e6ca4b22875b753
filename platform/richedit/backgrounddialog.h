#pragma once

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <memory>

class QTextDocument;
class QTextEdit;

namespace Ui { class TfrmBackground; }

// Format > Background...: the document's background colour (or none) and a
// picture from a file (PNG, JPEG, BMP or GIF, kept as its original bytes)
// with where it stands on each page.
class TfrmBackground : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBackground(QWidget *parent = nullptr);
    ~TfrmBackground() override;

    // Shows the document's background.
    void Load(const QTextDocument &doc);
    // Sets what the user changed since Load on the document's root frame, as
    // one undo step; what the user left alone stays as it was.
    void Apply(QTextDocument &doc) const;

    // Reads a picture file into the dialog; a file that is no picture of the
    // kinds above is reported in an error box and the previous picture stays.
    bool LoadPictureFile(const QString &path);

    Ui::TfrmBackground *ui() const { return m_ui.get(); }

private:
    struct TChoice
    {
        QColor Color;        // invalid: no colour
        QByteArray Picture;  // empty: no picture
        int Position = 0;    // RichText::TBackgroundPosition
    };

    TChoice Current() const;
    void ChooseColor();
    void ChoosePicture();
    void RemovePicture();
    void UpdateControls();

    std::unique_ptr<Ui::TfrmBackground> m_ui;
    QColor m_color;
    QByteArray m_picture;
    QString m_pictureName;
    TChoice m_shown;
};

// Runs the Background window for the editor's document and applies it on OK;
// answers whether it applied.
bool RunBackgroundDialog(QTextEdit *editor);
