/*
 * Turns the fields into a complete item file and puts it in place of the target. A save first
 * rules out targets it must not write, then asks about risky Diablo codes, repairs the fields,
 * builds the image in memory and only then touches the disk. The editor's CancelSave flag carries
 * the user's refusal between these steps, and LoadingFields marks the time of encoding and
 * writing. The item counts as unchanged only after the write has succeeded.
 */
#include "itemfile/Writer.h"

#include "itemfile/Formats.h"
#include "itemfile/RecordCodec.h"
#include "itemfile/SaveRange.h"

#include "files/DurableFile.h"
#include "files/NativeNames.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::itemfile {

namespace {

QByteArray header(bool hellfire)
{
    QByteArray h = hellfire ? QByteArray(HifHeaderText) : QByteArray(ItmHeaderText);
    // Zero padding brings both formats to 400 bytes: 28 + 372 for Hellfire and 32 + 368 for
    // Diablo.
    h.append((hellfire ? 28 : 32) - h.size(), '\0');
    return h;
}

} // namespace

std::variant<QByteArray, ImageError> buildImage(Editor& ed, const QString& path)
{
    const bool hellfire = extensionOf(path) == QLatin1String("HIF");
    auto record = encodeRecord(ed, hellfire);
    if (auto* err = std::get_if<EncodeError>(&record))
        return ImageError{err->description};
    return header(hellfire) + std::get<QByteArray>(record);
}

// The record's length is not checked here: the caller passes 372 bytes for Hellfire and 368 for
// Diablo.
QByteArray itemFileImage(const QByteArray& record, bool hellfire)
{
    return header(hellfire) + record;
}

QString writeItemFile(const QString& path, const QByteArray& image)
{
    const std::filesystem::path target = files::nativePath(path);
    struct stat st {};
    // When stat fails, as for a new file, both tests are skipped and any real problem shows up in
    // the write itself.
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("This is a folder, not a file.");
        // The new file takes the old one's place by a rename, which the
        // folder allows; a file the user may not write stays as it is.
        if (::access(target.c_str(), W_OK) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    return files::writeDurably(target, image).value_or(QString());
}

bool isGameArchive(const QString& path)
{
    // Only a plain file is looked into, and without waiting on a pipe.
    const int fd = files::openForReading(path);
    if (fd < 0)
        return false;
    struct stat st {};
    char start[4] = {};
    // The file type is tested before the read, and a file shorter than four bytes is no archive.
    // The result is kept in a variable so that the descriptor is closed on every outcome.
    const bool archive = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, start, 4) == 4
        && QByteArrayView(start, 4) == QByteArrayView("MPQ\x1A", 4);
    ::close(fd);
    return archive;
}

QString gameArchiveRefusal()
{
    return QStringLiteral("This file is a saved game or a game archive; Vandrel never writes an item over one.");
}

void refuseGameArchive(Editor& ed, const QString& path)
{
    ed.error(path, QStringLiteral("Error: ") + gameArchiveRefusal());
}

SaveResult Save_ItemFile(Editor& ed, const QString& path)
{
    const QString ext = extensionOf(path);
    // Cleared on each save, because the range check only ever sets it and an old refusal would
    // otherwise stop this save too.
    ed.s.CancelSave = false;
    if (path.isEmpty())
        return SaveResult::Declined;
    if (isReadOnlyFormat(path)) {
        ed.error(path, QStringLiteral("Error: Vandrel does not write *.%1 files; save the item as a Diablo (*.Itm) or Hellfire (*.Hif) item file.")
                           .arg(path.right(3)));
        return SaveResult::Failed;
    }
    if (isGameArchive(path)) {
        refuseGameArchive(ed, path);
        return SaveResult::Refused;
    }
    // Asked before the repairs below, so a user who declines keeps the fields as typed.
    if (ext != QLatin1String("HIF"))
        Check_SaveRange(ed);
    if (ed.s.CancelSave)
        return SaveResult::Declined;

    ed.Check_Fields(QStringLiteral("None"));
    ed.s.LoadingFields = 3;
    const auto image = buildImage(ed, path);
    QString failure;
    if (const auto* err = std::get_if<ImageError>(&image))
        failure = err->description;
    else
        failure = writeItemFile(path, std::get<QByteArray>(image));
    // Reset after success and failure alike, and before the error is shown.
    ed.s.LoadingFields = 0;
    if (!failure.isEmpty()) {
        ed.error(path, QStringLiteral("Error: ") + failure);
        return SaveResult::Failed;
    }
    // The item takes on the game of the format just written, whichever it belonged to before.
    ed.setItemGame(ext == QLatin1String("HIF") ? Game::Hellfire : Game::Diablo);
    ed.setItemUnchanged();
    ed.notice({}, {}); // the file now holds the item as its name says
    return SaveResult::Saved;
}

} // namespace vandrel::itemfile
