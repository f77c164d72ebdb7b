#include "app/PutIntoSave.h"

#include "app/ItemForSave.h"
#include "app/PackedCopyCheck.h"
#include "app/PicturePreview.h"
#include "app/SavedGameCommands.h"
#include "data/Settings.h"
#include "saves/SaveBackup.h"
#include "saves/SaveEditor.h"

#include <QFileInfo>

namespace vandrel::app {

namespace {

const QString Title = QStringLiteral("Put Item into Saved Game");

void tell(Editor& ed, const QString& text, MessageIcon icon)
{
    ed.message(text, Title, MessageButtons::Ok, icon);
}

// What the list offers: a free place, or an item to replace.
struct Choice {
    saves::Place place;
    bool replace = false;
};

QString freePlaceText(const saves::Place& place)
{
    if (place.area == saves::Area::Stash)
        return QStringLiteral("the first page with room");
    return QStringLiteral("free");
}

} // namespace

void PutItemIntoSave_Click(Editor& ed)
{
    if (!ed.prompts)
        return;
    FileDialogRequest request;
    request.filter = QString::fromLatin1(SavedGameFilter);
    request.initialDir = QString();
    for (const QString& folder : portSaveFolders())
        if (request.initialDir.isEmpty() && QFileInfo(folder).isDir())
            request.initialDir = folder;
    if (request.initialDir.isEmpty())
        request.initialDir = ed.s.SettingValues[data::LoadDirIndex];
    const QString path = ed.prompts->openFile(request).value_or(QString());
    if (path.isEmpty())
        return;

    auto opened = saves::EditableSave::open(path);
    if (const auto* failure = std::get_if<saves::ChangeResult>(&opened))
        return tell(ed, QStringLiteral("%1: %2").arg(path, failure->message), MessageIcon::Critical);
    saves::EditableSave& save = std::get<saves::EditableSave>(opened);

    const ItemForSave item = itemForSave(ed, save.hellfire(), save.isPortSave(), std::nullopt);
    if (item.declined)
        return;
    if (!item.refusal.isEmpty())
        return tell(ed, item.refusal, MessageIcon::Exclamation);
    // A save that takes no item at all says so before offering places.
    if (save.shareware())
        return tell(ed, QStringLiteral("%1: %2").arg(path, save.whyNot(item.record, saves::Place{}).value_or(QString())),
                    MessageIcon::Exclamation);

    QList<SavedItemEntry> entries;
    std::vector<Choice> choices;
    for (const saves::Place& p : save.freePlaces(item.record)) {
        entries.append({saves::placeName(p), freePlaceText(p), {}});
        choices.push_back({p, false});
    }
    for (const saves::SavedItem& held : save.contents().items) {
        const auto slot = saves::parseSlot(held.slot);
        if (!std::holds_alternative<saves::Place>(slot))
            continue;
        entries.append({held.slot, QStringLiteral("replace %1").arg(saves::shownName(held.record)),
                        graphicPicture(ed, saves::cursorOf(held.record), save.hellfire() ? Game::Hellfire : Game::Diablo)});
        choices.push_back({std::get<saves::Place>(slot), true});
    }
    const QString saveName = save.contents().hero.isEmpty()
        ? QFileInfo(path).fileName()
        : QStringLiteral("%1 (%2)").arg(save.contents().hero, QFileInfo(path).fileName());
    const auto pick = ed.prompts->pickSavePlace(saveName, entries);
    if (!pick || *pick < 0 || *pick >= int(choices.size()))
        return;
    const Choice& choice = choices[std::size_t(*pick)];

    const QString name = saves::shownName(item.record);
    const QString kept = save.exists() ? QStringLiteral("The save is kept as it is now in %1 first.").arg(saves::nextBackupName(path))
                                       : QStringLiteral("The stash file is new: it needs no backup.");
    const QString question =
        QStringLiteral("Put %1 into %2 at %3?\n\n%4\n\nClose the game before you go on. In the game, use Load Game: "
                       "New Game makes the hero's items anew.")
            .arg(name, QFileInfo(path).fileName(), saves::placeName(choice.place), kept);
    if (ed.message(question, Title, MessageButtons::YesNo, MessageIcon::Question, Answer::No) != Answer::Yes)
        return;

    saves::Safety safety;
    saves::ChangeResult result = save.put(item.record, choice.place, choice.replace, safety);
    if (result.status == saves::ChangeResult::Status::Refused && result.message.contains(QLatin1String(" is running: "))) {
        const QString anyway = result.message + QStringLiteral(".\n\nPut the item into the save anyway?");
        if (ed.message(anyway, Title, MessageButtons::YesNo, MessageIcon::Exclamation, Answer::No) != Answer::Yes)
            return;
        safety.force = true;
        result = save.put(item.record, choice.place, choice.replace, safety);
    }
    if (!result.done())
        return tell(ed, QStringLiteral("%1: %2").arg(path, result.message),
                    result.status == saves::ChangeResult::Status::Failed ? MessageIcon::Critical : MessageIcon::Exclamation);

    QString done = QStringLiteral("Put %1 at %2.").arg(name, result.slot);
    if (!result.backup.isEmpty())
        done += QStringLiteral("\nThe save as it was is in %1.").arg(result.backup);
    if (result.seedChanged)
        done += QStringLiteral("\nThe save held the same item already, so this one got a fresh seed.");
    if (const auto remade = packedCopyWarning(save, result.slot))
        done += QStringLiteral("\n%1.").arg(*remade);
    tell(ed, done, MessageIcon::Information);
}

} // namespace vandrel::app
