// The one place where a save's archive is opened: the rest of the module sees
// only its inner files.

#include "saves/SavedGame.h"

#include "gamedata/MpqArchive.h"

#include <QFileInfo>

namespace vandrel::saves {

namespace {

// Far more than any `game` file needs (a few hundred kilobytes), and little
// enough to allocate for a stranger's claim.
constexpr std::size_t MaxInnerFileSize = 16u << 20;

class ArchiveFiles final : public InnerFiles {
public:
    explicit ArchiveFiles(std::unique_ptr<gamedata::MpqArchive> archive) : m_archive(std::move(archive)) {}

    Read read(const char* name) const override
    {
        QByteArray bytes;
        // Left uninitialised: every byte is read into it, or it is dropped.
        const auto error = m_archive->readInto(name, MaxInnerFileSize, [&](std::size_t size) {
            bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
            return reinterpret_cast<std::uint8_t*>(bytes.data());
        });
        if (error) {
            if (error->failure == gamedata::MpqFailure::NoSuchFile)
                return Missing{};
            return QString::fromStdString(error->message);
        }
        return bytes;
    }

private:
    std::unique_ptr<gamedata::MpqArchive> m_archive;
};

} // namespace

std::variant<std::unique_ptr<InnerFiles>, QString> openInnerFiles(const QString& path)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("a folder, not a saved game");
    auto opened = gamedata::MpqArchive::open(path.toStdString());
    if (const auto* error = std::get_if<gamedata::MpqError>(&opened)) {
        if (error->failure == gamedata::MpqFailure::NoSuchArchive)
            return QStringLiteral("no such file");
        if (error->failure == gamedata::MpqFailure::NotAnArchive)
            return QStringLiteral("not a saved game (not an MPQ archive)");
        return QString::fromStdString(error->message);
    }
    return std::make_unique<ArchiveFiles>(std::move(std::get<std::unique_ptr<gamedata::MpqArchive>>(opened)));
}

std::variant<SaveContents, QString> openSave(const QString& path)
{
    auto files = openInnerFiles(path);
    if (const QString* why = std::get_if<QString>(&files))
        return *why;
    return readSave(path, *std::get<std::unique_ptr<InnerFiles>>(files));
}

} // namespace vandrel::saves
