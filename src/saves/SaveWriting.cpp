// Writing a changed save: the games' archive layout, a backup first, a
// temporary file read back and checked before it replaces the save.

#include "saves/SaveEditor.h"

#include "files/DurableFile.h"
#include "files/FileCompare.h"
#include "files/WritePermission.h"
#include "saves/EditableSaveParts.h"
#include "saves/RunningGame.h"
#include "saves/SaveBackup.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"

#include <QFile>
#include <QFileInfo>

#include <future>
#include <system_error>

namespace vandrel::saves {

using namespace parts;
using Status = ChangeResult::Status;

std::variant<bool, QString> EditableSave::unchangedOnDisk() const
{
    if (!m_exists)
        return !QFileInfo::exists(m_path);
    return files::fileHolds(m_path, m_snapshot);
}

bool EditableSave::changedOnDisk() const
{
    const auto same = unchangedOnDisk();
    return !std::holds_alternative<bool>(same) || !std::get<bool>(same);
}

ChangeResult EditableSave::commit(const Copies& changed, const QString& slot, const std::optional<QByteArray>& placed,
                                  const Safety& safety)
{
    // The look through every process for a running game takes about as
    // long as building the new save, so the two run side by side; its answer
    // comes before any other, and before anything is written.
    std::future<std::optional<QString>> scan;
    std::optional<QString> running;
    if (!safety.force) {
        if (safety.runningGame)
            running = safety.runningGame();
        else
            try {
                scan = std::async(std::launch::async, [] { return runningGame(); });
            } catch (const std::system_error&) { // no thread to be had: look now
                running = runningGame();
            }
    }
    auto gameRunning = [&]() -> std::optional<ChangeResult> {
        if (scan.valid())
            running = scan.get();
        if (!running)
            return std::nullopt;
        ChangeResult r = refused(QStringLiteral("%1 is running: a running game keeps the save in memory and writes "
                                                "it over the change; close the game first")
                                     .arg(*running));
        r.forceWrites = true;
        return r;
    };
    if (running)
        return *gameRunning();
    // The user took the right to write it away; the folder's is enough to
    // replace it, which is no reason to.
    if (!safety.evenReadOnly && m_exists && files::isWriteProtected(m_path)) {
        if (auto r = gameRunning())
            return *r;
        ChangeResult r = failed(QStringLiteral("the save is read-only; nothing was written"));
        r.forceWrites = true;
        return r;
    }
    const QString changedOnDisk = QStringLiteral("the save changed on disk since it was read; nothing was written");
    // A quick look first, to refuse before any work: the file system's
    // stamp as it was when the save was read lets the bytes wait for the
    // comparison as the new save takes the old one's place.
    if (!m_exists || !m_stamp || files::stampOf(m_path) != m_stamp) {
        const auto same = unchangedOnDisk();
        if (!std::holds_alternative<bool>(same) || !std::get<bool>(same))
            if (auto r = gameRunning())
                return *r;
        if (const QString* why = std::get_if<QString>(&same))
            return failed(*why);
        if (!std::get<bool>(same))
            return refused(changedOnDisk);
    }

    // Encoded with the password the save was read with.
    std::vector<InnerFile> files;
    auto add = [&](const char* name, const QByteArray& plain) { files.push_back({name, encodeInnerFile(plain, m_password)}); };
    if (changed.stash) {
        add("spstashitems", changed.stash->bytes());
    } else {
        add("game", changed.game->bytes());
        add("hero", changed.hero->bytes());
        if (changed.heroItems)
            add("heroitems", changed.heroItems->bytes());
    }
    auto built = m_exists ? m_archive->withFiles(files) : std::variant<QByteArray, QString>(SaveArchive::create(files));
    if (auto r = gameRunning())
        return *r;
    if (const QString* why = std::get_if<QString>(&built))
        return failed(*why);
    const QByteArray& bytes = std::get<QByteArray>(built);

    Backup made;
    if (m_exists && m_backup.isEmpty()) {
        made = backUp(m_path, m_snapshot);
        if (!made.error.isEmpty())
            return failed(made.error);
    }

    // The written copy read back with our own reader: every file written
    // decodes, the item is in its slot, and (for a rewrite) every other
    // file is byte for byte as it was.
    auto check = [&](const QByteArray& back) -> std::variant<SaveArchive, QString> {
        auto archive = SaveArchive::read(back);
        if (const QString* why = std::get_if<QString>(&archive))
            return QStringLiteral("the written save does not read back: ") + *why;
        const SaveArchive& written = std::get<SaveArchive>(archive);
        if (m_exists) {
            if (const auto problem = checkRewrite(*m_archive, written, files))
                return *problem;
        }
        std::optional<QByteArray> itemsFile;
        for (const InnerFile& f : files) {
            const auto stored = written.readFile(f.name);
            const QByteArray* content = std::get_if<QByteArray>(&stored);
            auto decoded = content ? decodeInnerFile(*content, m_password) : std::variant<QByteArray, DecodeFailure>();
            if (!content || !std::holds_alternative<QByteArray>(decoded))
                return QStringLiteral("the written save's %1 file does not decode").arg(QLatin1String(f.name.c_str()));
            if (!itemsFile) // the first: `game`, or the stash's
                itemsFile = std::get<QByteArray>(std::move(decoded));
        }
        if (placed) {
            const auto listed = changed.stash ? parseStashFile(*itemsFile, changed.stash->hellfire(), changed.stash->shareware()) : parseGameFile(*itemsFile);
            const SaveContents* contents = std::get_if<SaveContents>(&listed);
            const SavedItem* item = contents ? findSlot(*contents, slot) : nullptr;
            if (!item || item->record != *placed)
                return QStringLiteral("the written save does not hold the item in %1").arg(slot);
        }
        return archive;
    };

    std::optional<SaveArchive> written;
    auto readBack = [&](const std::filesystem::path& temporary) -> std::optional<QString> {
        const QString temporaryPath = QFile::decodeName(temporary.c_str());
        // Compared with the bytes meant as it is read, so that the checks
        // above run on what the file holds without a second copy of the
        // save; a copy that differs is read whole to say what differs.
        const auto same = files::fileHolds(temporaryPath, bytes);
        if (const QString* why = std::get_if<QString>(&same))
            return QStringLiteral("cannot read the written save back: ") + *why;
        QByteArray back = bytes;
        if (!std::get<bool>(same)) {
            auto whole = readWhole(temporaryPath);
            if (const QString* why = std::get_if<QString>(&whole))
                return QStringLiteral("cannot read the written save back: ") + *why;
            back = std::get<QByteArray>(std::move(whole));
        }
        auto checked = check(back);
        if (const QString* why = std::get_if<QString>(&checked))
            return *why;
        if (!std::get<bool>(same))
            return QStringLiteral("the written save differs from the save meant");
        written = std::get<SaveArchive>(std::move(checked));
        return std::nullopt;
    };
    // The save is compared with the bytes read at the moment the new one
    // takes its place; a file that took its place meanwhile stays.
    files::Replacement how;
    if (m_exists)
        how.expected = m_snapshot;
    how.check = readBack;
    how.removeLeftovers = true;
    if (safety.atStep)
        how.atStep = [&](files::WriteStep step, const std::filesystem::path& temporary) {
            safety.atStep(step, QFile::decodeName(temporary.c_str()));
        };
    if (const auto error = files::replaceDurably(m_path, bytes, how)) {
        dropBackup(made);
        return error->targetChanged ? refused(changedOnDisk) : failed(error->why);
    }

    m_snapshot = bytes;
    m_archive = std::move(written);
    m_stamp = files::stampOf(m_path);
    m_exists = true;
    if (!made.path.isEmpty())
        m_backup = made.path;
    adopt(changed);
    ChangeResult done{Status::Done, {}, slot, m_backup};
    if (!made.path.isEmpty())
        done.backupsRemoved = pruneBackups(m_path);
    return done;
}

} // namespace vandrel::saves
