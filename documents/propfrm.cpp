/*
 * Runs the one properties dialog shared by all editor windows for the item at a document's caret.
 * Edit reads the item through RichItemProperties, and Fill shows only the tab for the item's kind
 * while keeping a copy in m_item. After OK, Item starts from that copy and lays the edited values
 * over it before Apply writes them back. The line-colour buttons sit in a group whose ids 0 to 3
 * stand for default, red, green and blue; any other colour leaves the group unchecked so the item
 * keeps it.
 */
#include "propfrm.h"
#include "ui_propfrm.h"

#include "dialogs.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QFile>
#include <QImageReader>
#include <QIntValidator>
#include <QTextCursor>

namespace {

// Owns the shared dialog; Shared creates it on demand and DestroyShared releases it.
std::unique_ptr<TfrmProp> g_shared;

// The line colours the dialog offers, as the stored 0xBBGGRR values.
const QColor Red = QColor::fromRgb(0xFF, 0x00, 0x00);     // 0x0000FF
const QColor Green = QColor::fromRgb(0x00, 0x80, 0x00);   // 0x008000
const QColor Blue = QColor::fromRgb(0x00, 0x00, 0xFF);    // 0xFF0000

// An exclusive group will not uncheck its checked button, so exclusivity is switched off while
// every button is cleared and then switched back on.
void UncheckAll(QButtonGroup *group)
{
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

}

TfrmProp::TfrmProp(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmProp>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    m_breakColors = new QButtonGroup(this);
    // These ids match the cases in Item's colour switch.
    m_breakColors->addButton(m_ui->rbBreakNormal, 0);
    m_breakColors->addButton(m_ui->rbBreakRed, 1);
    m_breakColors->addButton(m_ui->rbBreakGreen, 2);
    m_breakColors->addButton(m_ui->rbBreakBlue, 3);
    // Widths from 1 to 100; Item still falls back to 1 for an empty box or text that is not a
    // number.
    m_ui->txtBreakWidth->setValidator(new QIntValidator(1, 100, this));
    connect(m_ui->btnChangePicture, &QPushButton::clicked, this, &TfrmProp::btnChangePictureClick);
}

TfrmProp::~TfrmProp() = default;

TfrmProp &TfrmProp::Shared()
{
    if (!g_shared)
        CreateShared();
    return *g_shared;
}

void TfrmProp::CreateShared()
{
    g_shared = std::make_unique<TfrmProp>();
}

void TfrmProp::DestroyShared()
{
    g_shared.reset();
}

void TfrmProp::Fill(const TRichItem &item)
{
    // The copy keeps the values the dialog does not show, which Item returns unchanged.
    m_item = item;
    QTabWidget *pages = m_ui->PageControl1;
    pages->setVisible(true);
    // Every tab is hidden first, so only the page for this kind shows.
    for (int index = 0; index < pages->count(); ++index)
        pages->setTabVisible(index, false);
    // The name box is enabled again on each fill, because the Line and Text cases disable it and
    // the dialog is reused.
    m_ui->txtName->setEnabled(true);
    m_ui->txtName->setText(item.Name);
    m_ui->txtTag->setText(item.Tag);
    const auto showPage = [pages](QWidget *page) {
        pages->setTabVisible(pages->indexOf(page), true);
        pages->setCurrentWidget(page);
    };
    switch (item.Kind) {
    case TRichItemKind::Table:
        // A table has only a name and a tag, so the whole page control is hidden.
        pages->setVisible(false);
        break;
    case TRichItemKind::Picture:
        showPage(m_ui->tsPicture);
        ShowPicture(item.Picture);
        (item.PictureMiddle ? m_ui->rbPicMiddle : m_ui->rbPicBaseline)->setChecked(true);
        break;
    case TRichItemKind::Line:
        showPage(m_ui->tsBreak);
        m_ui->txtBreakWidth->setText(QString::number(item.LineWidth));
        // An invalid colour stands for the default line colour.
        if (!item.LineColor.isValid())
            m_ui->rbBreakNormal->setChecked(true);
        else if (item.LineColor == Red)
            m_ui->rbBreakRed->setChecked(true);
        else if (item.LineColor == Green)
            m_ui->rbBreakGreen->setChecked(true);
        else if (item.LineColor == Blue)
            m_ui->rbBreakBlue->setChecked(true);
        else
            UncheckAll(m_breakColors);   // a colour of its own, kept unless one is chosen
        m_ui->txtName->setText(QStringLiteral("(not available for breaks)"));
        m_ui->txtName->setEnabled(false);
        break;
    case TRichItemKind::Text:
        showPage(m_ui->tsText);
        m_ui->lblText->setText(item.Text);
        m_ui->txtName->setText(QStringLiteral("(not available for text)"));
        m_ui->txtName->setEnabled(false);
        break;
    }
}

TRichItem TfrmProp::Item() const
{
    TRichItem item = m_item;
    item.Tag = m_ui->txtTag->text();
    // A disabled name box holds a placeholder message, so the copy's name is kept.
    if (m_ui->txtName->isEnabled())
        item.Name = m_ui->txtName->text();
    switch (item.Kind) {
    case TRichItemKind::Picture:
        item.PictureMiddle = m_ui->rbPicMiddle->isChecked();
        break;
    case TRichItemKind::Line: {
        bool isNumber = false;
        const int width = m_ui->txtBreakWidth->text().toInt(&isNumber);
        // Text that is empty or not a number, or a width below 1, gives 1.
        item.LineWidth = isNumber && width >= 1 ? width : 1;
        switch (m_breakColors->checkedId()) {
        case 0: item.LineColor = QColor(); break;
        case 1: item.LineColor = Red; break;
        case 2: item.LineColor = Green; break;
        case 3: item.LineColor = Blue; break;
        default: break;   // nothing chosen: the line keeps its own colour
        }
        break;
    }
    default:
        break;
    }
    return item;
}

bool TfrmProp::Edit(QTextCursor &cursor)
{
    // Fill must come before Exec, because the shared dialog still holds the previous item's
    // values.
    Fill(RichItemProperties::ItemAt(cursor));
    if (Dialogs().Exec(*this) != QDialog::Accepted)
        return false;
    RichItemProperties::Apply(cursor, Item());
    return true;
}

void TfrmProp::ShowPicture(const QImage &image)
{
    if (image.isNull()) {
        m_ui->Image1->clear();
        return;
    }
    // The room is at least 120×100 even before the label is laid out; the picture is scaled up or
    // down to fit, keeping its aspect ratio.
    const QSize room = m_ui->Image1->contentsRect().size().expandedTo(QSize(120, 100));
    m_ui->Image1->setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmProp::btnChangePictureClick()
{
    const QString path = Dialogs().OpenFileName(
        QStringLiteral("Changing Image"), QString(),
        QStringLiteral("Graphics(*.bmp *.wmf *.ico *.jpg *.jpeg *.png *.gif);;All(*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened gives no bytes, which the reader then fails on, so the error
    // below reports it.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The image is decoded from the same bytes that are stored, so the two cannot differ.
    QImageReader reader(&buffer);
    // format() is asked before read() and gives the detected format in lower case, such as "png",
    // which is stored with the bytes.
    const QString kind = QString::fromLatin1(reader.format()).toLower();
    const QImage image = reader.read();
    // The picture shown stays when the new one cannot be read.
    if (image.isNull()) {
        ShowError(QStringLiteral("The picture \"%1\" could not be read.").arg(path));
        return;
    }
    // Only after a successful read do the bytes, the kind and the image go into m_item, which Item
    // then returns.
    m_item.PictureBytes = bytes;
    m_item.PictureKind = kind;
    m_item.Picture = image;
    ShowPicture(image);
}
