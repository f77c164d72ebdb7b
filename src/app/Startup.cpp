#include "app/Startup.h"

#include "app/CodedItem.h"
#include "app/FileCommands.h"
#include "app/PicturePreview.h"
#include "app/ReferenceFile.h"
#include "app/SavedGameCommands.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "editing/Install.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vandrel::app {

namespace {

// The picture library counts only under its exact name; a copy named in
// another letter case is not ours.
bool pictureLibraryPresent(const QString& dir)
{
    const QString name = QString::fromLatin1(PictureLibraryName);
    return QDir(dir).entryList({name}, QDir::Files).contains(name);
}

void showPictureAreas(Editor& ed)
{
    Fields& f = ed.f;
    const bool found = ed.s.GraphicDllFound;
    f.GraphicText[0].setVisible(!found);
    f.GraphicText[1].setVisible(!found);
    f.GraphicImage.setVisible(found);
    f.SpellGraphic.setVisible(found);
}

void fillLists(Editor& ed, data::ReferenceData& d)
{
    Fields& f = ed.f;
    f.Graphic.addItems(d.graphics);
    f.ItemPlacement.addItems(d.placements);
    f.SpellName.addItems(d.spells);
    f.PrefixList.addItems(d.affixes);
    f.SuffixList.addItems(d.affixes);
    f.ShowStUnList.addItems(d.uniques);
    f.ItemTypeList.addItems(d.itemTypes);
    f.ItemClassList.addItems(d.itemClasses);
    f.MagicTypeList.addItems(d.magicTypes);
    f.ItemCodeList.addItems(d.itemCodes);
    ed.s.NameTypeSub = std::move(d.nameTypeSub);
}

void fillMultiplierLists(Editor& ed)
{
    QStringList entries;
    entries.reserve(256);
    for (int n = 0; n < 256; ++n)
        entries << QStringLiteral("%1 -").arg(n, 3, 10, QLatin1Char('0'));
    ed.f.NameType1List.addItems(entries);
    ed.f.NameType2List.addItems(entries);
}

std::int16_t lastIndex(const ListField& list)
{
    // Lists longer than a 16-bit index can count are cut off there.
    return static_cast<std::int16_t>(std::min(list.count(), 32768) - 1);
}

void recordLastIndices(Editor& ed)
{
    const Fields& f = ed.f;
    State& s = ed.s;
    s.LastGraphic = lastIndex(f.Graphic);
    s.LastItemPlacement = lastIndex(f.ItemPlacement);
    s.LastSpellName = lastIndex(f.SpellName);
    s.LastPrefix = lastIndex(f.PrefixList);
    s.LastSuffix = lastIndex(f.SuffixList);
    s.LastUnique = lastIndex(f.ShowStUnList);
    s.LastItemType = lastIndex(f.ItemTypeList);
    s.LastItemClass = lastIndex(f.ItemClassList);
    s.LastMagicType = lastIndex(f.MagicTypeList);
    s.LastItemCode = lastIndex(f.ItemCodeList);
    s.LastNameType = lastIndex(f.NameType1List);
}

// The whole command line is one path, taken as given: the system hands the
// program names whole, quotes and all.  It is made absolute, so that the
// recent files find it again from any folder.  A link's item code opens its
// item; the desktop hands a file as a file: URL as well as a path.
// askFirst: an item in the fields may have changes, and is asked about
// before another takes its place.
void openCommandLine(Editor& ed, const QString& commandLine, bool askFirst)
{
    if (commandLine.isEmpty())
        return;
    if (isItemCode(commandLine)) {
        if (!askFirst || Ask_SaveChanges(ed))
            Load_CodedItem(ed, commandLine);
        return;
    }
    const bool fileUrl = commandLine.startsWith(QLatin1String("file://")) && !QFileInfo::exists(commandLine);
    const QString local = fileUrl ? QUrl(commandLine).toLocalFile() : commandLine;
    // A saved game is told by its first bytes, whatever its name; a save's
    // name that is none (missing, or no archive) is told why, as the menu
    // tells it.
    const QString path = QFileInfo(local).absoluteFilePath();
    static const QStringList saveNames{QStringLiteral("SV"), QStringLiteral("HSV")};
    if (itemfile::isGameArchive(path) || saveNames.contains(QFileInfo(local).suffix().toUpper())) {
        Open_SavedGame(ed, path);
        return;
    }
    static const QStringList readable{QStringLiteral("HIF"), QStringLiteral("MIF"), QStringLiteral("DIE"), QStringLiteral("ITM")};
    if (readable.contains(local.right(3).toUpper()) && (!askFirst || Ask_SaveChanges(ed)))
        itemfile::Load_ItemFile(ed, path);
}

} // namespace

void openHandedCommandLine(Editor& ed, const QString& commandLine)
{
    openCommandLine(ed, commandLine, true);
}

QString commandLineToHand(const QString& commandLine)
{
    if (commandLine.isEmpty() || isItemCode(commandLine) || commandLine.startsWith(QLatin1String("file://")))
        return commandLine;
    return QFileInfo(commandLine).absoluteFilePath();
}

StartResult Form_Load(Editor& ed, const QString& commandLine)
{
    Fields& f = ed.f;
    State& s = ed.s;
    s.LoadingFields = 2;
    Editor::call(ed.hooks.Load_Settings);
    Editor::call(ed.hooks.Show_RecentFiles);

    s.GraphicDllFound = pictureLibraryPresent(ed.programDir);
    showPictureAreas(ed);

    std::optional<data::ReferenceData> d = readReferenceFile(ed);
    if (!d || !d->integrityOk()) {
        Form_Unload(ed);
        return StartResult::Ended;
    }
    fillLists(ed, *d);
    fillMultiplierLists(ed);
    recordLastIndices(ed);

    f.Tab1.selectPage(1);
    f.Tab2.selectPage(0);
    f.Tab3.selectPage(0);
    f.Tab4.selectPage(4);
    f.Tab5.selectPage(0);

    f.TextColor.addItems({QStringLiteral("Normal"), QStringLiteral("Magical"), QStringLiteral("Unique")});

    s.CurrentFileName.clear();
    f.Reload.setEnabled(false);
    s.FirstWordFound = false;

    ed.Reset_Fields();
    ed.freshSeeds();
    s.LoadingFields = 0;
    ed.setItemUnchanged();

    openCommandLine(ed, commandLine, false);
    return StartResult::Shown;
}

void Form_Unload(Editor& ed)
{
    Editor::call(ed.hooks.Save_Settings);
}

void wire(Editor& ed)
{
    editing::install(ed);
    auto& h = ed.hooks;
    Editor* e = &ed;
    // Only what the user does counts: the program's own filling of the
    // fields (start-up, a read, New Item, the writer) leaves the item as read.
    ed.f.registry.onValueChange = [e] {
        if (e->s.LoadingFields == 0)
            e->f.Caption.setChanged(true);
    };
    h.Load_Settings = [e] { data::Load_Settings(*e); };
    h.Save_Settings = [e] { data::Save_Settings(*e); };
    h.Show_RecentFiles = [e] { data::Show_RecentFiles(*e); };
    h.Owner_RecentFile = [](const QString& path) { return savedGameOwner(path); };
    h.Set_LoadDir = [e](const QString& path) { data::Set_LoadDir(*e, path); };
    h.Add_RecentFile = [e](const QString& path) { data::Add_RecentFile(*e, path); };
    h.Show_GraphicPicture = [e] { Show_GraphicPicture(*e); };
    h.Show_SpellPicture = [e] { Show_SpellPicture(*e); };
}

} // namespace vandrel::app
