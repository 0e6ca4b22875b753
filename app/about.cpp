#include "about.h"
#include "ui_about.h"

#include "VersionInfo.h"
#include "connection.h"
#include "application.h"
#include "creampanel.h"
#include "errors.h"
#include "guardedconnect.h"
#include "picture.h"
#include "settings.h"

#include <QDir>
#include <QEvent>

TfrmAbout::TfrmAbout(TAppSettings &settings, TConnection &conn, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_ui(std::make_unique<Ui::TfrmAbout>())
{
    m_ui->setupUi(this);
    PaintCream(*this);
    ShowPicture(*m_ui->Image1, QStringLiteral(":/images/kavro.png"));
    ShowPicture(*m_ui->Image2, QStringLiteral(":/images/logo.png"));
    ShowPicture(*m_ui->Image3, QStringLiteral(":/images/artwork.png"));
    setFixedSize(sizeHint().expandedTo(QSize(345, 242)));
    m_ui->Label2->installEventFilter(this);
    m_ui->Label3->installEventFilter(this);
    GuardedConnect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    m_ui->lblVersion->setText(GetFileVersionText(QString()));
    // Where the records are: beside the program, or in the user's data folder when it is installed.
    m_ui->lblDataFile->setText(QStringLiteral("Data file: %1").arg(QDir::toNativeSeparators(conn.DatabasePath())));
    // A database error is shown, and the box still opens without the file version.
    try {
        m_ui->lblFileVersion->setText(settings.GetDataFileVersion(conn));
    } catch (const EKavroError &error) {
        TApplication::ReportError(error);
    }
}

TfrmAbout::~TfrmAbout() = default;

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The web and support addresses are underlined while the pointer is over them.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto *label = qobject_cast<QWidget *>(watched)) {
            QFont font = label->font();
            font.setUnderline(event->type() == QEvent::Enter);
            label->setFont(font);
        }
    }
    return QDialog::eventFilter(watched, event);
}
