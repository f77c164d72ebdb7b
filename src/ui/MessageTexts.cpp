#include "ui/MessageTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace vandrel::ui {

QString unbroken(const QString& pathOrName)
{
    QString text = pathOrName;
    // A blank is where a line breaks; a no-break space looks the same.
    text.replace(QLatin1Char(' '), QChar(0x00A0));
    return text;
}

QString removedBackupsNote(const QStringList& removed)
{
    QStringList names;
    for (const QString& old : removed)
        names << unbroken(QFileInfo(old).fileName());
    if (names.size() == 1)
        return QCoreApplication::translate("vandrel::ui::SaveWindow", " The oldest backup, %1, was removed: the five most recent are kept.")
            .arg(names.front());
    if (names.size() > 1)
        return QCoreApplication::translate("vandrel::ui::SaveWindow",
                                           " The oldest backups, %1, were removed: the five most recent are kept.")
            .arg(names.join(QStringLiteral(", ")));
    return {};
}

void placeBeside(QWidget* window, const QWidget* beside)
{
    window->adjustSize();
    const QRect other = beside->frameGeometry();
    const QScreen* screen = beside->screen();
    const QRect room = screen ? screen->availableGeometry() : other.united(QRect(other.topRight(), window->size()));
    // The frame the window manager adds is not known before it is shown:
    // counted as it is around the other window.
    const QSize frame = window->size() + (other.size() - beside->size());
    int x = other.right() + 1;
    if (x + frame.width() - 1 > room.right())
        x = other.left() - frame.width() >= room.left() ? other.left() - frame.width() : room.right() - frame.width() + 1;
    const int y = std::clamp(other.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1));
    window->move(std::max(x, room.left()), y);
}

} // namespace vandrel::ui
