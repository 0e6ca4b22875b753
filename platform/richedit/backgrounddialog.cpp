/*
 * Lets the user pick a document background colour, a picture and where the picture stands, and
 * writes only what changed onto the document's root frame format. Load copies the three root-frame
 * properties into the controls and snapshots them as m_shown. The colour, picture and position
 * controls update m_color, m_picture and the combo, then call UpdateControls, which redraws the
 * swatch, the picture label and a page preview. Apply compares Current against m_shown, so Load
 * must run before Apply. RunBackgroundDialog strings these together for a QTextEdit.
 */
#include "backgrounddialog.h"
#include "ui_backgrounddialog.h"

#include "dialogs.h"
#include "pathformessage.h"
#include "richdecorations.h"
#include "richeditstep.h"
#include "richtextproperties.h"

#include <QBuffer>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

namespace {

// An A4 page at the formats' resolution, which the preview shows scaled down.
const QSizeF PreviewPage(794, 1123);

// The kind of a picture the background takes ("png", "jpeg", "bmp", "gif"),
// or an empty text with the reason why not.
QByteArray PictureKind(const QByteArray &bytes, QString *reason)
{
    // The reader works out the kind from the bytes themselves, not from a file suffix.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format().toLower();
    // A kind outside the four is refused before any decoding.
    if (kind != "png" && kind != "jpeg" && kind != "bmp" && kind != "gif") {
        *reason = QStringLiteral("it is no PNG, JPEG, BMP or GIF picture");
        return {};
    }
    // A header of an accepted kind can still hold data that does not decode, so a full read is
    // tried and its error text becomes the reason.
    if (reader.read().isNull()) {
        *reason = reader.errorString();
        return {};
    }
    return kind;
}

}

TfrmBackground::TfrmBackground(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmBackground>())
{
    m_ui->setupUi(this);
    connect(m_ui->rbNoColor, &QRadioButton::toggled, this, &TfrmBackground::UpdateControls);
    connect(m_ui->rbColor, &QRadioButton::toggled, this, &TfrmBackground::UpdateControls);
    connect(m_ui->btnColor, &QPushButton::clicked, this, &TfrmBackground::ChooseColor);
    connect(m_ui->btnPicture, &QPushButton::clicked, this, &TfrmBackground::ChoosePicture);
    connect(m_ui->btnRemovePicture, &QPushButton::clicked, this, &TfrmBackground::RemovePicture);
    connect(m_ui->cmbPosition, &QComboBox::currentIndexChanged, this, &TfrmBackground::UpdateControls);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty document gives the controls a defined state before any caller's Load: no colour, no
    // picture, the first position.
    Load(QTextDocument());
    m_ui->rbNoColor->setFocus();
}

TfrmBackground::~TfrmBackground() = default;

void TfrmBackground::Load(const QTextDocument &doc)
{
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    // colorProperty gives an invalid colour when the property is absent, and that selects "None".
    m_color = format.colorProperty(RichText::DocumentBackgroundColor);
    (m_color.isValid() ? m_ui->rbColor : m_ui->rbNoColor)->setChecked(true);
    m_picture = format.property(RichText::DocumentBackgroundPicture).toByteArray();
    m_pictureName.clear();
    // An absent position reads as 0, and any index outside the combo's items falls back to the
    // first.
    const int position = format.intProperty(RichText::DocumentBackgroundPosition);
    m_ui->cmbPosition->setCurrentIndex(position >= 0 && position < m_ui->cmbPosition->count() ? position : 0);
    // Taken after the controls are set, so Current equals m_shown until the user changes
    // something.
    m_shown = Current();
    UpdateControls();
}

void TfrmBackground::Apply(QTextDocument &doc) const
{
    const TChoice now = Current();
    QTextFrame *root = doc.rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // An absent value clears the property rather than storing an empty one.
    const auto set = [&format](int property, const QVariant &value, bool present) {
        if (present)
            format.setProperty(property, value);
        else
            format.clearProperty(property);
    };
    // Each property is compared on its own, so one the user left alone keeps exactly what the
    // document had, even an unusual stored value.
    if (now.Color != m_shown.Color)
        set(RichText::DocumentBackgroundColor, now.Color, now.Color.isValid());
    if (now.Picture != m_shown.Picture)
        set(RichText::DocumentBackgroundPicture, now.Picture, !now.Picture.isEmpty());
    // Tiled is what a document without a position shows.
    if (now.Position != m_shown.Position)
        set(RichText::DocumentBackgroundPosition, now.Position, now.Position != int(RichText::TBackgroundPosition::Tiled));
    // Nothing changed: no undo step is made and the document is not touched.
    if (format == root->frameFormat())
        return;
    QTextCursor cursor(&doc);
    // The step object lives to the end of the function, so the frame format change happens while
    // it exists.
    TRichEditStep step(cursor);
    root->setFrameFormat(format);
}

bool TfrmBackground::LoadPictureFile(const QString &path)
{
    QFile file(path);
    QString reason;
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else
        bytes = file.readAll();
    // When the file could not be opened, the short-circuit skips PictureKind. When PictureKind
    // refuses the bytes without giving a reason, a general one is used, so an error always has a
    // reason.
    if (reason.isEmpty() && PictureKind(bytes, &reason).isEmpty() && reason.isEmpty())
        reason = QStringLiteral("it is no picture");
    if (!reason.isEmpty()) {
        ShowError(QStringLiteral("The picture \"%1\" could not be read: %2").arg(PathForMessage(path), reason));
        return false;
    }
    // The raw file bytes are kept, not a decoded image, so the document stores the file as it was.
    m_picture = bytes;
    m_pictureName = QFileInfo(path).fileName();
    UpdateControls();
    return true;
}

TfrmBackground::TChoice TfrmBackground::Current() const
{
    TChoice choice;
    // m_color survives a click on "None", but Current reports no colour unless "Color" is checked.
    if (m_ui->rbColor->isChecked())
        choice.Color = m_color;
    choice.Picture = m_picture;
    choice.Position = m_ui->cmbPosition->currentIndex();
    return choice;
}

void TfrmBackground::ChooseColor()
{
    // The colour dialog starts from the current colour, or white when there is none.
    QColorDialog dialog(m_color.isValid() ? m_color : QColor(Qt::white), this);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    // Picking a colour also switches the choice to "Color".
    m_ui->rbColor->setChecked(true);
    UpdateControls();
}

void TfrmBackground::ChoosePicture()
{
    const QString path = Dialogs().OpenFileName(QStringLiteral("Background Picture"), QString(),
                                                QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        LoadPictureFile(path);
}

void TfrmBackground::RemovePicture()
{
    m_picture.clear();
    m_pictureName.clear();
    UpdateControls();
}

void TfrmBackground::UpdateControls()
{
    // A colour chosen before "None" is kept for the next click on "Color".
    if (!m_color.isValid() && m_ui->rbColor->isChecked())
        m_color = Qt::white;
    QPixmap swatch(16, 16);
    // With no colour, the swatch shows white, like an unpainted page.
    swatch.fill(m_color.isValid() ? m_color : QColor(Qt::white));
    m_ui->btnColor->setIcon(QIcon(swatch));

    const bool hasPicture = !m_picture.isEmpty();
    // The size is used only when there is a picture; empty bytes decode to no image.
    const QSize size = QImage::fromData(m_picture).size();
    if (!hasPicture)
        m_ui->lblPictureName->setText(QStringLiteral("No picture"));
    else if (m_pictureName.isEmpty())
        m_ui->lblPictureName->setText(QStringLiteral("Picture of %1 × %2 pixels").arg(size.width()).arg(size.height()));
    else
        m_ui->lblPictureName->setText(QStringLiteral("%1 (%2 × %3 pixels)").arg(m_pictureName).arg(size.width()).arg(size.height()));
    m_ui->btnRemovePicture->setEnabled(hasPicture);
    // A position means nothing without a picture, so its controls are enabled only with one.
    m_ui->cmbPosition->setEnabled(hasPicture);
    m_ui->lblPosition->setEnabled(hasPicture);

    // The preview draws a page of a document with this background as printing would.
    const TChoice choice = Current();
    QTextDocument sample;
    QTextFrameFormat format = sample.rootFrame()->frameFormat();
    if (choice.Color.isValid())
        format.setProperty(RichText::DocumentBackgroundColor, choice.Color);
    format.setProperty(RichText::DocumentBackgroundPicture, choice.Picture);
    format.setProperty(RichText::DocumentBackgroundPosition, choice.Position);
    sample.rootFrame()->setFrameFormat(format);
    const QSize previewSize = m_ui->lblPreview->minimumSize();
    QPixmap preview(previewSize);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    // The painter scales the A4 page onto the label's minimum size; a label 200 pixels wide gives
    // a factor of 200/794, about 0.25.
    painter.scale(previewSize.width() / PreviewPage.width(), previewSize.height() / PreviewPage.height());
    TRichDecorations::DrawBackground(painter, sample, QRectF(QPointF(0, 0), PreviewPage));
    painter.end();
    m_ui->lblPreview->setPixmap(preview);
}

bool RunBackgroundDialog(QTextEdit *editor)
{
    // Parented to the editor's window so the dialog is modal over it.
    TfrmBackground dialog(editor->window());
    dialog.Load(*editor->document());
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    dialog.Apply(*editor->document());
    // The viewport is repainted so the new background is drawn at once.
    editor->viewport()->update();
    return true;
}
