#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace vandrel::saves {

// A save kept as it was before a change: `path` is where it went, or `error`
// says why it could not be kept.
struct Backup {
    QString path;
    QString error;
};

// How many numbered backups stay beside NAME.bak.
inline constexpr int KeptBackups = 5;

// Keeps `bytes`, the save at `path` as it was read, beside it: as NAME.bak
// the first time, the save as the program first found it, which nothing
// replaces; afterwards as NAME.bak.001, NAME.bak.002, ..., numbered past the
// highest there so that the names sort in the order they were made.  A name
// is taken only if no file has it, in one step.  The backup is a copy
// flushed to disk, never a second name of the save's file: the game writes
// its save in place, and such a backup would change with it.  A failure
// leaves no backup.
Backup backUp(const QString& path, QByteArrayView bytes);

// The name backUp would take now, to tell the user before a change.
QString nextBackupName(const QString& path);

// Takes back a backup made for a change that then failed.
void dropBackup(const Backup& backup);

// Removes the numbered backups of the save at `path` but the KeptBackups
// most recent; NAME.bak stays.  The paths removed, oldest first.
QStringList pruneBackups(const QString& path);

} // namespace vandrel::saves
