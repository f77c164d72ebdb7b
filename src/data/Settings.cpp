/*
 * Holds the load folder, the save folder and a recent-file list of four in ed.s.SettingValues, and
 * moves them to and from the stored settings. The recent slots run from the newest down without
 * gaps, and a further slot holds a bit mask of the filled ones. Code that changes the recent slots
 * must finish with updateMask, because adding a file and building the menu read the mask to learn
 * whether the list is empty. Loading or adding leaves the menu as it was until Show_RecentFiles
 * runs, while removing calls it itself.
 */
#include "data/Settings.h"

#include <QDir>

namespace vandrel::data {

namespace {

// Keys[i] names SettingValues[i], so this order must match SettingIndex. The mask has no key
// because loading works it out again.
const char* const Keys[] = {"LoadDir", "SaveDir", "File1", "File2", "File3", "File4"};

QString& entry(Editor& ed, int k) // recent entry k = 1..4
{
    return ed.s.SettingValues[static_cast<size_t>(FirstRecentIndex + k - 1)];
}

void updateMask(Editor& ed)
{
    // Bit k - 1 stands for entry k: entries 1 and 2 filled give 1 | 2 = 3, stored as the text "3".
    int mask = 0;
    for (int k = 1; k <= 4; ++k)
        if (!entry(ed, k).isEmpty())
            mask |= 1 << (k - 1);
    ed.s.SettingValues[RecentMaskIndex] = QString::number(mask);
}

// Three moves, in this order, bring the non-empty entries to the top in
// their stored order, whatever slots are empty.
void closeGaps(Editor& ed)
{
    QString &e1 = entry(ed, 1), &e2 = entry(ed, 2), &e3 = entry(ed, 3), &e4 = entry(ed, 4);
    // With entries 2 and 4 filled, the first move puts 4 into 3, the second finds slot 2 taken,
    // and the third shifts 2 and 3 up into 1 and 2.
    if (!e4.isEmpty() && e3.isEmpty()) {
        e3 = e4;
        e4.clear();
    }
    if (!e3.isEmpty() && e2.isEmpty()) {
        e2 = e3;
        e3 = e4;
        e4.clear();
    }
    if (!e2.isEmpty() && e1.isEmpty()) {
        e1 = e2;
        e2 = e3;
        e3 = e4;
        e4.clear();
    }
}

QString folderPart(const QString& path)
{
    // With '/' as separator "a/b/c.txt" gives "a/b/"; a bare file name gives an empty folder.
    const qsizetype cut = path.lastIndexOf(pathSeparator());
    return cut < 0 ? QString() : path.left(cut + 1);
}

// The root of an absolute path ("/" here, "C:\" on Windows); empty for a
// relative one.
QString rootPrefix(const QString& path)
{
    const QChar sep = pathSeparator();
    if (path.startsWith(sep))
        return QString(sep);
    if (path.size() >= 3 && path[1] == u':' && path[2] == sep)
        return path.left(3);
    return {};
}

} // namespace

QChar pathSeparator()
{
    return QDir::separator();
}

void Load_Settings(Editor& ed)
{
    const QString programDir = QDir::toNativeSeparators(ed.programDir);
    for (int i = 0; i < 6; ++i) {
        const QString fallback = i < 2 ? programDir : QString();
        // The fallback replaces a missing value, and without a settings store it is used for all
        // six.
        const auto stored = ed.settings ? ed.settings->value(QString::fromLatin1(Keys[i])) : std::nullopt;
        ed.s.SettingValues[static_cast<size_t>(i)] = stored.value_or(fallback);
    }
    closeGaps(ed);
    updateMask(ed);
}

void Save_Settings(Editor& ed)
{
    if (!ed.settings)
        return;
    for (int i = 0; i < 6; ++i)
        ed.settings->setValue(QString::fromLatin1(Keys[i]), ed.s.SettingValues[static_cast<size_t>(i)]);
}

void Add_RecentFile(Editor& ed, const QString& path)
{
    if (path.isEmpty())
        return;
    // Adding C to A, B, C, D gives C, A, B, D; adding E gives E, A, B, C and drops D.
    QString &e1 = entry(ed, 1), &e2 = entry(ed, 2), &e3 = entry(ed, 3), &e4 = entry(ed, 4);
    if (ed.s.SettingValues[RecentMaskIndex].toInt() == 0) {
        e1 = path;
    } else if (path == e1) {
        // already on top
    } else if (path == e2) {
        std::swap(e1, e2);
    } else if (path == e3) {
        // Shifting starts at the bottom so that no entry is overwritten before it is copied.
        e3 = e2;
        e2 = e1;
        e1 = path;
    } else if (path == e4) {
        e4 = e3;
        e3 = e2;
        e2 = e1;
        e1 = path;
    } else {
        e4 = e3;
        e3 = e2;
        e2 = e1;
        e1 = path;
    }
    updateMask(ed);
}

void Remove_RecentFile(Editor& ed, int index)
{
    // The index is a SettingValues slot, not the entry number 1 to 4 that the menu shows.
    if (index < FirstRecentIndex || index > LastRecentIndex)
        return;
    ed.s.SettingValues[static_cast<size_t>(index)].clear();
    closeGaps(ed);
    updateMask(ed);
    Show_RecentFiles(ed);
    ed.error(QStringLiteral("Error 037: File Not Found.\r\nSelected File has been Removed form the Recent List."));
}

void Show_RecentFiles(Editor& ed)
{
    const auto& menu = ed.f.lastFiles();
    // Item 0 stands in for an empty list: it stays visible on the early return and is hidden once
    // the entries are filled in.
    menu[0]->setVisible(true);
    for (int k = 1; k <= 4; ++k)
        menu[static_cast<size_t>(k)]->setVisible(false);
    if (ed.s.SettingValues[RecentMaskIndex].toInt() <= 0)
        return;
    for (int k = 1; k <= 4; ++k) {
        const QString& path = entry(ed, k);
        if (path.isEmpty())
            continue;
        // The digit is the entry's access key; an ampersand of the path itself
        // is doubled so that it shows as written.
        MenuEntry* item = menu[static_cast<size_t>(k)];
        const QString owner = ed.hooks.Owner_RecentFile ? ed.hooks.Owner_RecentFile(path) : QString();
        const QString shown = owner.isEmpty() ? Make_PathSmall(path) : owner + QStringLiteral(" - ") + Make_PathSmall(path);
        item->setCaption(QStringLiteral("&%1 ").arg(k) + QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setVisible(true);
    }
    menu[0]->setVisible(false);
}

void Set_LoadDir(Editor& ed, const QString& path)
{
    ed.s.SettingValues[LoadDirIndex] = folderPart(path);
}

void Set_SaveDir(Editor& ed, const QString& path)
{
    ed.s.SettingValues[SaveDirIndex] = folderPart(path);
}

QString Make_PathSmall(const QString& path)
{
    if (path.size() < 25)
        return path;
    const QChar sep = pathSeparator();
    qsizetype start = 0; // the tail runs from here to the end
    int separators = 0;
    // The tail starts after the second separator from the end. On Windows
    // "C:\Games\Saves\Items\sword.itm" becomes "C:\...\Items\sword.itm".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == sep && ++separators == 2) {
            start = i + 1;
            break;
        }
    }
    const QString tail = path.mid(start);
    const QString head = rootPrefix(path);
    // With fewer than two separators the tail is the whole path. If root and tail together make up
    // the path, the dots would stand for nothing, so it is returned whole.
    if (tail != path && head + tail != path)
        return head + QStringLiteral("...") + sep + tail;
    return path;
}

} // namespace vandrel::data
