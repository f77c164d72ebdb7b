#pragma once

#include <QString>

namespace vandrel::saves {

// A save kept as it was before a change: `path` is where it went, or `error`
// says why it could not be kept.
struct Backup {
    QString path;
    QString error;
};

// Keeps the file at `path` under the first free name of NAME.bak, NAME.1.bak,
// NAME.2.bak, ... beside it, never over an earlier backup (the name is taken
// only if no file has it, in one step).  Where the file system allows it the
// backup is a second name for the file's own bytes: the change that follows
// puts a new file in place of the save and leaves these bytes to the backup
// alone.  Elsewhere it is a copy flushed to disk.  A failure leaves no backup.
Backup backUp(const QString& path);

// The name backUp would take now, to tell the user before a change.
QString nextBackupName(const QString& path);

// Takes back a backup made for a change that then failed.
void dropBackup(const Backup& backup);

} // namespace vandrel::saves
