/*
 * Words the backup part of a change result, bare or in brackets; both functions give an empty
 * string when no backup was made.
 */
#include "cli/BackupNote.h"

#include <QStringList>

namespace vandrel::cli {

QString backupText(const saves::ChangeResult& r)
{
    if (r.backup.isEmpty())
        return {};
    if (r.backupsRemoved.isEmpty())
        return QStringLiteral("backup: %1").arg(r.backup);
    // This arg() fills its places in one pass, so "%2" within a path stays text.
    return QStringLiteral("backup: %1; removed the oldest %2, %3")
        .arg(r.backup, r.backupsRemoved.size() == 1 ? QStringLiteral("backup") : QStringLiteral("backups"),
             r.backupsRemoved.join(QStringLiteral(", ")));
}

QString backupNote(const saves::ChangeResult& r)
{
    const QString text = backupText(r);
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text);
}

} // namespace vandrel::cli
