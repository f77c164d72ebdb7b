#include "itemfile/Writer.h"

#include "itemfile/Formats.h"
#include "itemfile/RecordCodec.h"
#include "itemfile/SaveRange.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vandrel::itemfile {

namespace {

QByteArray header(bool hellfire)
{
    QByteArray h = hellfire ? QByteArray(HifHeaderText) : QByteArray(ItmHeaderText);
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

QString writeItemFile(const QString& path, const QByteArray& image)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("%1 is a folder.").arg(path);

    QSaveFile out(path);
    // Unbuffered, so that a write the file system refuses (no room left, a
    // size limit) fails right here: commit() misses a failure of its own
    // last flush and would put the short copy in place of the file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    if (out.write(image) != image.size())
        return out.errorString();
    if (!out.commit())
        return out.errorString();
    return {};
}

bool isGameArchive(const QString& path)
{
    // Only a plain file is looked into: opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayView("MPQ\x1A", 4);
}

void refuseGameArchive(Editor& ed, const QString& path)
{
    ed.error(path, QStringLiteral("Error: This file is a saved game or a game archive; Vandrel never writes an item over one."));
}

SaveResult Save_ItemFile(Editor& ed, const QString& path)
{
    const QString ext = extensionOf(path);
    ed.s.CancelSave = false;
    if (path.isEmpty())
        return SaveResult::Declined;
    if (isReadOnlyFormat(path)) {
        ed.error(QStringLiteral("Error: Vandrel does not write *.%1 files; save the item as a Diablo (*.Itm) or Hellfire (*.Hif) item file.")
                     .arg(path.right(3)));
        return SaveResult::Failed;
    }
    if (isGameArchive(path)) {
        refuseGameArchive(ed, path);
        return SaveResult::Refused;
    }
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
    ed.s.LoadingFields = 0;
    if (!failure.isEmpty()) {
        ed.error(QStringLiteral("Error: ") + failure);
        return SaveResult::Failed;
    }
    ed.setItemGame(ext == QLatin1String("HIF") ? Game::Hellfire : Game::Diablo);
    ed.setItemUnchanged();
    return SaveResult::Saved;
}

} // namespace vandrel::itemfile
