#include "picture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

// The pictures are compiled into the shell library; a static library must load them explicitly.
static void LoadPictures()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(kavro);
        return true;
    }();
    Q_UNUSED(loaded);
}

void ShowPicture(QLabel &label, const QString &resource)
{
    LoadPictures();
    if (label.devicePixelRatioF() > 1.0) {
        const QFileInfo info(resource);
        QPixmap sharp(info.path() + u'/' + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix());
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            label.setPixmap(sharp);
            return;
        }
    }
    label.setPixmap(QPixmap(resource));
}
