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

QString writeOverStart(const QString& path, const QByteArray& image)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder.").arg(path);

    QSaveFile out(path);
    // Unbuffered, so that a write the file system refuses (no room left, a
    // size limit) fails right here: commit() misses a failure of its own
    // last flush and would put the short copy in place of the file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    if (out.write(image) != image.size())
        return out.errorString();

    // Bytes past the image in an existing, longer file keep their values.
    if (info.exists() && info.size() > image.size()) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly) || !old.seek(image.size()))
            return old.errorString();
        char buffer[64 * 1024];
        qint64 n = 0;
        while ((n = old.read(buffer, sizeof buffer)) > 0)
            if (out.write(buffer, n) != n)
                return out.errorString();
        if (n < 0)
            return old.errorString();
    }
    if (!out.commit())
        return out.errorString();
    return {};
}

void Save_ItemFile(Editor& ed, const QString& path)
{
    const QString ext = extensionOf(path);
    ed.s.CancelSave = false;
    if (path.isEmpty())
        return;
    if (isReadOnlyFormat(path)) {
        ed.error(QStringLiteral("Error: Vandrel does not write *.%1 files; save the item as a Diablo (*.Itm) or Hellfire (*.Hif) item file.")
                     .arg(path.right(3)));
        return;
    }
    if (ext != QLatin1String("HIF"))
        Check_SaveRange(ed);
    if (ed.s.CancelSave)
        return;

    ed.Check_Fields(QStringLiteral("None"));
    ed.s.LoadingFields = 3;
    const auto image = buildImage(ed, path);
    QString failure;
    if (const auto* err = std::get_if<ImageError>(&image))
        failure = err->description;
    else
        failure = writeOverStart(path, std::get<QByteArray>(image));
    ed.s.LoadingFields = 0;
    if (!failure.isEmpty())
        return ed.error(QStringLiteral("Error: ") + failure);
    ed.setItemGame(ext == QLatin1String("HIF") ? Game::Hellfire : Game::Diablo);
}

} // namespace vandrel::itemfile
