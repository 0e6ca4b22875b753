/*
 * Looks up a toolbar icon in the icon theme, trying the given name and then its "-symbolic"
 * variant. If Qt has no theme or only "hicolor", the theme is switched to Adwaita for the whole
 * application on the first call. If neither name is found, the glyph is painted bold and centred
 * on a transparent 32×32 pixmap.
 */
#include "toolicon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon GlyphIcon(const QString &glyph)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    // Glyphs longer than two UTF-16 units are drawn at 13 px so that a short word fits; one or two
    // units get 22 px.
    font.setPixelSize(glyph.size() > 2 ? 13 : 22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon(pixmap);
}

}

QIcon ToolIcon(const QString &themeName, const QString &glyph)
{
    // Without a desktop session Qt knows no theme at all; icons are then looked up in Adwaita.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (!themeName.isEmpty()) {
        // The plain name is tried before the symbolic one, so a full-colour icon is preferred when
        // the theme has both.
        for (const QString &name : {themeName, themeName + QStringLiteral("-symbolic")}) {
            const QIcon icon = QIcon::fromTheme(name);
            if (!icon.isNull())
                return icon;
        }
    }
    return GlyphIcon(glyph);
}
