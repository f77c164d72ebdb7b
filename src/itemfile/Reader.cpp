#include "itemfile/Reader.h"

#include "itemfile/Formats.h"
#include "itemfile/RecordCodec.h"
#include "text/Numbers.h"

#include "files/NativeNames.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace vandrel::itemfile {

namespace {

struct Contents {
    QByteArray bytes;
    QString error; // empty when the file was read
};

QString systemReason(int error)
{
    if (error == EISDIR)
        return QStringLiteral("This is a folder, not a file.");
    if (error == ENOENT)
        return QStringLiteral("No such file.");
    return QString::fromLocal8Bit(std::strerror(error));
}

Contents readWhole(const QString& path)
{
    // By the name's own bytes: a name that is not UTF-8 is a name all the same.
    const int fd = files::openForReading(path);
    if (fd < 0)
        return {{}, systemReason(errno)};
    // One byte past the limit tells "too long" without reading a huge file
    // whole; a folder opens, and says what it is at its first read.
    QByteArray bytes(MaxItemFileLength + 1, Qt::Uninitialized);
    qsizetype size = 0;
    int error = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        size += n;
    }
    ::close(fd);
    if (error != 0)
        return {{}, systemReason(error)};
    if (size > MaxItemFileLength)
        return {{}, QStringLiteral("The file is too long to be an item file (more than %1 bytes).").arg(MaxItemFileLength)};
    bytes.truncate(size);
    return {bytes, {}};
}

// The article that reads right before a format's name: "an ITM", "a HIF".
QString withArticle(QLatin1String extension)
{
    const bool vowel = QStringLiteral("AEIOU").contains(QChar(extension.front()));
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + extension;
}

// What the file says of itself against what its name says: a header of the
// other format (a *.hif renamed *.itm), or bytes past the format's end.  The
// name still decides how it is read.
QString contradictions(const QByteArray& bytes, const FormatInfo& format)
{
    QStringList notes;
    const QString named = withArticle(QLatin1String(format.extension));
    if (format.format != Format::Itm && bytes.startsWith(ItmHeaderText))
        notes << QStringLiteral("its header says it is a Diablo item file (*.itm); it was read as %1 item file, as its name says").arg(named);
    else if (format.format != Format::Hif && bytes.startsWith(HifHeaderText))
        notes << QStringLiteral("its header says it is a Hellfire item file (*.hif); it was read as %1 item file, as its name says").arg(named);
    const qsizetype end = format.recordStart + format.recordLength;
    if (bytes.size() > end)
        notes << QStringLiteral("it has %1 bytes, more than %2 item file's %3; the rest was not read").arg(bytes.size()).arg(named).arg(end);
    return notes.join(QStringLiteral("; "));
}

// A file that cannot be read leaves the window as it was, the current file
// among it: a Save right after must not write over what was not read.
bool failed(Editor& ed, const QString& path, const QString& description)
{
    ed.s.LoadingFields = 0;
    ed.error(path, description);
    return false;
}

} // namespace

bool Load_ItemFile(Editor& ed, const QString& path)
{
    if (path.isEmpty())
        return false;

    if (ed.hooks.Set_LoadDir)
        ed.hooks.Set_LoadDir(path);
    if (ed.hooks.Add_RecentFile)
        ed.hooks.Add_RecentFile(path);
    Editor::call(ed.hooks.Show_RecentFiles);

    const Contents contents = readWhole(path);
    if (!contents.error.isEmpty())
        return failed(ed, path, QStringLiteral("Error: ") + contents.error);
    if (contents.bytes.size() <= 1)
        return failed(ed, path, QStringLiteral("Error 035: File Contains No Data"));

    const FormatInfo* format = formatOf(path);
    if (!format) {
        ed.message({QStringLiteral("Error 043: Unknown File Type"), QStringLiteral("Error"), MessageButtons::OkCancel,
                    MessageIcon::Exclamation, Answer::Ok, path});
        return false;
    }

    // A short file is refused before anything is decoded, so the window never
    // holds half of one item and half of another.
    const qsizetype needed = format->recordStart + format->recordLength;
    if (contents.bytes.size() < needed)
        return failed(ed, path,
                      QStringLiteral("Error: The file is too short for %1 item file: it has %2 bytes, the format needs %3.")
                          .arg(withArticle(QLatin1String(format->extension)))
                          .arg(contents.bytes.size())
                          .arg(needed));

    ed.s.CurrentFileName = path;
    ed.f.Caption.setCaption(QStringLiteral("Vandrel - [") + path + QStringLiteral("]"));
    Load_Record(ed, QByteArrayView(contents.bytes).sliced(format->recordStart), *format);
    if (const QString notes = contradictions(contents.bytes, *format); !notes.isEmpty())
        ed.notice(path, notes);
    return true;
}

void Load_Record(Editor& ed, QByteArrayView record, const FormatInfo& format)
{
    ed.notice({}, {}); // a remark on the item read before no longer holds
    ed.s.LoadingFields = 1;
    ed.s.CurrentFileType = format.fileType;
    // Before the fields: their pictures follow the game of the item.
    ed.setItemGame(format.diablo ? Game::Diablo : Game::Hellfire);
    decodeRecord(ed, record, format);

    Fields& f = ed.f;
    ed.s.SeedsDrawnOnRead = {};
    if (text::valueOf(f.Key1.text()) == 0 && text::valueOf(f.Key2.text()) == 0 && text::valueOf(f.Key3.text()) == 0
        && text::valueOf(f.Key4.text()) == 0) {
        ed.freshSeeds();
        for (int k = 0; k < 4; ++k)
            ed.s.SeedsDrawnOnRead[static_cast<size_t>(k)] = f.keys()[static_cast<size_t>(k)]->text();
    }

    ed.s.LoadingFields = 0;
    f.Reload.setEnabled(true);
    ed.setItemUnchanged();
}

} // namespace vandrel::itemfile
