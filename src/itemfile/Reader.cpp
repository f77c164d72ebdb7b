#include "itemfile/Reader.h"

#include "itemfile/Formats.h"
#include "itemfile/RecordCodec.h"
#include "text/Numbers.h"

#include <QFile>
#include <QFileInfo>

namespace vandrel::itemfile {

namespace {

struct Contents {
    QByteArray bytes;
    QString error; // empty when the file was read
};

Contents readWhole(const QString& path)
{
    QFile file(path);
    // Opening refuses a folder too; only then is it worth a second look to
    // say so plainly (a batch reads thousands of files).
    if (!file.open(QIODevice::ReadOnly)) {
        if (QFileInfo(path).isDir())
            return {{}, QStringLiteral("This is a folder, not a file.")};
        return {{}, file.errorString()};
    }
    // Read one byte past the limit to tell "too long" without reading a
    // huge file whole.
    QByteArray bytes = file.read(MaxItemFileLength + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    if (bytes.size() > MaxItemFileLength)
        return {{}, QStringLiteral("The file is too long to be an item file (more than %1 bytes).").arg(MaxItemFileLength)};
    return {bytes, {}};
}

// The article that reads right before a format's name: "an ITM", "a HIF".
QString withArticle(QLatin1String extension)
{
    const bool vowel = QStringLiteral("AEIOU").contains(QChar(extension.front()));
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + extension;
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
    return true;
}

void Load_Record(Editor& ed, QByteArrayView record, const FormatInfo& format)
{
    ed.s.LoadingFields = 1;
    ed.s.CurrentFileType = format.fileType;
    // Before the fields: their pictures follow the game of the item.
    ed.setItemGame(format.diablo ? Game::Diablo : Game::Hellfire);
    decodeRecord(ed, record, format);

    Fields& f = ed.f;
    if (text::valueOf(f.Key1.text()) == 0 && text::valueOf(f.Key2.text()) == 0 && text::valueOf(f.Key3.text()) == 0
        && text::valueOf(f.Key4.text()) == 0)
        ed.freshSeeds();

    ed.s.LoadingFields = 0;
    f.Reload.setEnabled(true);
    ed.setItemUnchanged();
}

} // namespace vandrel::itemfile
