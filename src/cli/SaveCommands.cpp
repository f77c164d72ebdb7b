/*
 * Lists, extracts, puts, removes and checks the items of saved games from the command line.
 * runSave reads the arguments for all verbs, accepts an option only with the verbs it belongs to,
 * and hands over to one function per verb. list, extract and check only read the save; put and
 * remove open an EditableSave and make a single change through it. The ChangeResult of that change
 * is turned into an exit status, a message and a backup note by helpers the two share, and with
 * --json a change that did not happen is reported as an object too.
 */
#include "cli/SaveCommands.h"

#include "app/ItemForSave.h"
#include "app/PackedCopyCheck.h"
#include "app/SavedItem.h"
#include "bytes/ByteView.h"
#include "cli/BackupNote.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/HeadlessSession.h"
#include "cli/Voice.h"
#include "itemfile/Formats.h"
#include "itemfile/RecordFile.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "saves/ItemRules.h"
#include "saves/SaveCheck.h"
#include "saves/SaveEditor.h"
#include "saves/SavedGame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <cstring>

namespace vandrel::cli {

namespace {

const char SaveUsage[] = "usage: vandrel-item save list [--json] SAVE\n"
                         "       vandrel-item save extract SAVE SLOT -o OUT\n"
                         "       vandrel-item save put [--to PLACE] [--replace] [--force] [--yes] [--dir DIR] [--json] SAVE ITEM\n"
                         "       vandrel-item save remove [--force] [--json] SAVE SLOT\n"
                         "       vandrel-item save check [--multiplayer] [--json] SAVE...\n"
                         "\n"
                         "  PLACE: inventory (the first free place; the default), inventory@X,Y (its\n"
                         "         top-left cell), belt, belt/N, body/NAME, stash (the default in a stash\n"
                         "         file), stash@PAGE; with --replace the slot of the item to replace\n"
                         "         (inventory/N, belt/N, body/NAME, stash/N)\n"
                         "  --force  write even while the game runs (it would write over the change),\n"
                         "           and over a read-only save\n"
                         "  check  what the games would keep, change or reject: one line SLOT: KIND: text\n"
                         "         for each finding, then the counts; --multiplayer checks the items as\n"
                         "         a multiplayer game would, even in a single-player save\n"
                         "  exit status: 0 done, 1 unreadable or unwritable (nothing changed),\n"
                         "               2 refused, 3 declined at the Diablo range warning,\n"
                         "               4 check found something\n";

void complain(const QString& line)
{
    std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(line));
}

int usage(const QString& problem)
{
    return refuseWithUsage(problem, SaveUsage);
}

// A gold pile is listed with its amount.
QString listedName(const QByteArray& record)
{
    const QString name = saves::shownName(record);
    const bytes::ByteView bytes(record);
    // A type that cannot be read is unequal to GoldType, so such a record is listed by its plain
    // name. An amount that cannot be read is shown as 0.
    if (bytes.i32(saves::field::ItemType) != saves::GoldType)
        return name;
    return QStringLiteral("%1 (%2)").arg(name).arg(bytes.i32(saves::field::Value).value_or(0));
}

// The 10 x 4 inventory as the game lays it out: each cell the number of the
// item on it, or "." where none is.
QString inventoryGrid(const saves::SaveContents& contents)
{
    // The cells are stored row by row, with -1 for a free one because 0 may be an item's number.
    // Column 3 of row 2 is at 2 * 10 + 3 = 23.
    std::array<int, saves::InventoryCells> cells;
    cells.fill(-1);
    for (const saves::SavedItem& item : contents.items) {
        // Belt, body and stash items have no place in this grid, and an inventory item without
        // known cells cannot be drawn.
        if (!item.slot.startsWith(QLatin1String("inventory/")) || !item.cells)
            continue;
        // The prefix inventory/ is ten characters long, so inventory/12 leaves 12.
        const int number = item.slot.mid(10).toInt();
        // Fills the whole rectangle from the top-left cell on: an item at 4,1 that is 2 wide and 3
        // high takes columns 4 and 5 of rows 1 to 3. The rectangle must lie within the grid. Where
        // two items share a cell, the later one in the list is shown.
        for (int y = item.cells->y; y < item.cells->y + item.cells->height; ++y)
            for (int x = item.cells->x; x < item.cells->x + item.cells->width; ++x)
                cells[std::size_t(y * saves::InventoryColumns + x)] = number;
    }
    QString text;
    for (int y = 0; y < saves::InventoryRows; ++y) {
        QStringList row;
        for (int x = 0; x < saves::InventoryColumns; ++x) {
            const int n = cells[std::size_t(y * saves::InventoryColumns + x)];
            // A free cell and a number are both two characters wide, so the columns line up for
            // one-digit and two-digit numbers alike.
            row << (n < 0 ? QStringLiteral(" .") : QStringLiteral("%1").arg(n, 2));
        }
        text += row.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return text;
}

// The two forms differ in more than their shape. JSON gives the stored and the identified name,
// the base index and the seed of each record; the text gives the shown name, with the amount for
// gold, and the inventory drawn as a grid.
int list(const QString& save, bool json)
{
    const auto opened = saves::openSave(save);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(save + QStringLiteral(": ") + *why);
        if (json)
            outJson({{"file", save}, {"error", *why}, {"messages", QJsonArray()}});
        return ExitFailed;
    }
    const auto& contents = std::get<saves::SaveContents>(opened);
    // Goes by the file's name. It puts Stash in place of the hero's name in the heading and leaves
    // out the inventory grid; the JSON form does not use it.
    const bool stash = saves::isStashFileName(save);
    if (json) {
        QJsonArray items;
        for (const saves::SavedItem& item : contents.items) {
            const bytes::ByteView record(item.record);
            // The seed is unsigned and is widened to 64 bits because a JSON value takes no
            // unsigned type: 4294967295 would turn negative as an int. An index that cannot be
            // read is given as -1, a seed as 0.
            QJsonObject o{{"slot", item.slot},
                          {"name", saves::storedName(item.record)},
                          {"identified_name", saves::storedIdentifiedName(item.record)},
                          {"index", record.i32(saves::field::BaseIndex).value_or(-1)},
                          {"seed", qint64(record.u32(saves::field::Seed).value_or(0))}};
            // A negative page means that there is none to tell. The page, the cells and the
            // regenerated mark are left out when they do not apply, so a reader has to test for
            // these keys.
            if (item.page >= 0)
                o.insert(QStringLiteral("page"), item.page);
            if (item.cells) {
                o.insert(QStringLiteral("x"), item.cells->x);
                o.insert(QStringLiteral("y"), item.cells->y);
                o.insert(QStringLiteral("w"), item.cells->width);
                o.insert(QStringLiteral("h"), item.cells->height);
            }
            if (item.regenerated)
                o.insert(QStringLiteral("regenerated"), true);
            items.append(o);
        }
        outJson({{"file", save},
                 {"game", contents.hellfire ? "hellfire" : "diablo"},
                 {"shareware", contents.shareware},
                 {"hero", contents.hero},
                 {"gold", contents.gold},
                 {"items", items}});
        return ExitOk;
    }
    const QString game = QLatin1String(contents.hellfire ? "Hellfire" : "Diablo")
        + QLatin1String(contents.shareware ? " shareware" : "");
    out(QStringLiteral("%1, %2, %3 gold\n").arg(stash ? QStringLiteral("Stash") : contents.hero, game).arg(contents.gold));
    // The width of -16 pads the slot on its right to 16 characters, so that the names start in one
    // column.
    for (const saves::SavedItem& item : contents.items)
        out(QStringLiteral("%1  %2\n").arg(item.slot, -16).arg(listedName(item.record)));
    if (!stash)
        out(QStringLiteral("\n") + inventoryGrid(contents));
    return ExitOk;
}

// A slot as `save list` names it, or the line that says why it is none.
std::optional<saves::Place> slotOrComplain(const QString& slot)
{
    // The reason is printed here, so a caller that gets nothing back only has to return ExitUsage.
    auto parsed = saves::parseSlot(slot);
    if (const QString* why = std::get_if<QString>(&parsed)) {
        complain(*why);
        return std::nullopt;
    }
    return std::get<saves::Place>(parsed);
}

// Makes all its checks before it writes: the slot's spelling, the save, the item in the slot, then
// the output's name. The name comes last because the extension it needs depends on the game of the
// save, which is known only once that is open.
int extract(const QString& save, const QString& slot, const QString& output)
{
    // Only the spelling is of interest here. The parsed place is dropped, since findSlot looks the
    // item up by the slot's text.
    if (!slotOrComplain(slot))
        return ExitUsage;
    const auto opened = saves::openSave(save);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(save + QStringLiteral(": ") + *why);
        return ExitFailed;
    }
    const auto& contents = std::get<saves::SaveContents>(opened);
    const saves::SavedItem* item = saves::findSlot(contents, slot);
    if (!item) {
        complain(QStringLiteral("%1:%2: no item in this slot").arg(save, slot));
        return ExitUsage;
    }
    // The record is written as it stands in the save, without conversion, so the name has to carry
    // the extension of that game's format. The test for a dot refuses a name that has none,
    // whatever extensionOf answers for it.
    const QString wanted = QLatin1String(itemfile::recordFileFormat(contents.hellfire).extension);
    if (itemfile::extensionOf(output) != wanted || !output.contains(QLatin1Char('.'))) {
        complain(QStringLiteral("%1: the item is a %2 item; give an output name ending in .%3")
                     .arg(output, QLatin1String(contents.hellfire ? "Hellfire" : "Diablo"), wanted.toLower()));
        return ExitUsage;
    }
    // One block for two refusals: a name that notAFileName objects to, and one that isGameArchive
    // recognizes. An empty why inside the block can only mean the second, and that is how the
    // message is chosen.
    if (const QString why = notAFileName(output); !why.isEmpty() || itemfile::isGameArchive(output)) {
        cli::complain(output, why.isEmpty() ? itemfile::gameArchiveRefusal() : why);
        return ExitUsage;
    }
    // Written whole or not at all: a half-written item file is worse than none.
    if (const auto why = itemfile::writeRecordFile(output, item->record, contents.hellfire)) {
        complain(output + QStringLiteral(": ") + *why);
        return ExitFailed;
    }
    return ExitOk;
}

// Each save's findings, then its counts; JSON, one object for each save.
int check(const QStringList& paths, const saves::CheckOptions& options, bool json)
{
    // The gravest outcome is kept. ExitFailed replaces any earlier status, while findings raise it
    // only from ExitOk: findings, then an unreadable save, then findings again end as ExitFailed.
    // An unreadable save does not stop the ones after it from being checked.
    int status = ExitOk;
    for (const QString& path : paths) {
        const auto checked = saves::checkSave(path, options);
        if (const QString* why = std::get_if<QString>(&checked)) {
            complain(path + QStringLiteral(": ") + *why);
            if (json)
                outJson({{"file", path}, {"error", *why}});
            status = ExitFailed;
            continue;
        }
        const saves::SaveCheck& report = std::get<saves::SaveCheck>(checked);
        if (!report.findings.empty() && status == ExitOk)
            status = ExitEdited;
        if (json) {
            QJsonArray findings;
            for (const saves::Finding& f : report.findings)
                findings.append(QJsonObject{{"slot", f.slot}, {"kind", f.kind}, {"text", f.text}});
            outJson({{"file", path}, {"findings", findings}, {"items", report.items}, {"edited", report.edited}});
            continue;
        }
        for (const saves::Finding& f : report.findings)
            out(QStringLiteral("%1: %2: %3\n").arg(f.slot, f.kind, f.text));
        // Printed for a save without findings too, as in "0 findings, 12 items, 0 edited"; only
        // exactly 1 takes the singular.
        out(QStringLiteral("%1: %2 %3, %4 %5, %6 edited\n")
                .arg(path)
                .arg(report.findings.size())
                .arg(report.findings.size() == 1 ? QStringLiteral("finding") : QStringLiteral("findings"))
                .arg(report.items)
                .arg(report.items == 1 ? QStringLiteral("item") : QStringLiteral("items"))
                .arg(report.edited));
    }
    return status;
}

// Also carries what the reading verbs need: list and check take json from it, and check
// multiplayer. runSave sets a field only for a verb that accepts its option, so the other verbs
// see the defaults.
struct ChangeOptions {
    QString to; // empty: the first free place (the stash's, in a stash file)
    QString dir;
    bool replace = false;
    bool force = false;
    bool yes = false;
    bool json = false;
    bool multiplayer = false;
};

int exitOf(const saves::ChangeResult& r)
{
    // There is no default case, so a compiler that warns about unhandled values can point out a
    // new status here. The return after the switch treats a value outside those named as a
    // failure.
    switch (r.status) {
    case saves::ChangeResult::Status::Done: return ExitOk;
    case saves::ChangeResult::Status::Failed: return ExitFailed;
    case saves::ChangeResult::Status::Refused: return ExitRefused;
    }
    return ExitFailed;
}

// The one line (and with --json the one object) of a change that did not
// happen.
int notDone(const QString& save, const QJsonObject& subject, const QString& why, int status, bool json)
{
    // subject says what the change was about, the item for put and the slot for remove. file and
    // error are added to a copy of it, so failed changes of both kinds have those two keys in
    // common.
    complain(save + QStringLiteral(": ") + why);
    if (json) {
        QJsonObject o = subject;
        o.insert(QStringLiteral("file"), save);
        o.insert(QStringLiteral("error"), why);
        outJson(o);
    }
    return status;
}

// A hint is added only when the option it names was not given, so nobody who used --force is told
// to use it. When both hints would fit, only --force is named.
QString refusalText(const saves::ChangeResult& r, const saves::Safety& safety)
{
    // The library says what stands in the way; the way past it is the
    // command line's.
    if (r.forceWrites && !safety.force)
        return r.message + QStringLiteral(" (--force writes anyway)");
    if (r.anotherItem && !safety.evenAnotherItem)
        return r.message + QStringLiteral(" (--yes writes it so)");
    return r.message;
}

// Gives either the open save or an exit status. With a status the message has been printed
// already, and the caller only returns the number.
std::variant<saves::EditableSave, int> openForChange(const QString& save, const QJsonObject& subject, bool json)
{
    auto opened = saves::EditableSave::open(save);
    if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
        return notDone(save, subject, r->message, exitOf(*r), json);
    return std::get<saves::EditableSave>(std::move(opened));
}

// Leaves the writing to one late step. The place's text is checked, the save opened, the item
// loaded and made into a record for this save's game, and only then does target.put change
// anything; every return before that call comes ahead of the write.
int put(const QString& save, const QString& item, const ChangeOptions& o, const QString& programDir)
{
    const QJsonObject subject{{"item", item}};
    // A badly written place is a wrong command line and is answered with the usage before the save
    // is opened. The parsed value is not kept, because without --to the place depends on the kind
    // of save, which is not known yet.
    if (!o.to.isEmpty())
        if (const auto place = saves::parsePlace(o.to); std::holds_alternative<QString>(place))
            return usage(std::get<QString>(place));
    auto opened = openForChange(save, subject, o.json);
    if (const int* status = std::get_if<int>(&opened))
        return *status;
    saves::EditableSave& target = std::get<saves::EditableSave>(opened);
    // A stash file has no other place than the stash.
    const QString to = !o.to.isEmpty() ? o.to : target.isStash() ? QStringLiteral("stash") : QStringLiteral("inventory");
    // Cannot hold an error here: o.to has passed the same call above, and the two defaults are
    // places the usage names.
    const saves::Place place = std::get<saves::Place>(saves::parsePlace(to));

    // Putting an item shows nothing, so the session starts without pictures. It works from --dir
    // when given, else from the program's own folder.
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    // Set before anything can ask. Without --yes the Diablo range warning may be declined, which
    // comes back from itemForSave as declined.
    session.prompts().answerYes = o.yes;
    if (!session.start())
        return ExitFailed;
    // The subject is what the session's messages name: the item while it is being read, and the
    // save from the point where the record is made for it.
    session.prompts().subject = item;
    if (!app::Load_ItemFileOrSavedItem(session.editor(), item)) {
        // The reader has said why, naming the item.
        if (o.json)
            outJson({{"file", save}, {"item", item}, {"error", QStringLiteral("the item could not be read")}});
        return ExitFailed;
    }
    // Needed twice, by itemForSave and again for the stash warning after the write, so it has to
    // live to the end of the function.
    const auto source = app::sourceRecordOf(item);
    if (const QString* why = std::get_if<QString>(&source))
        return notDone(save, subject, QStringLiteral("%1: %2").arg(item, *why), ExitFailed, o.json);

    session.prompts().subject = save;
    // The game and the kind of save are those of the target, not of the item, so the record comes
    // out in the form this save needs. declined and refusal have to be looked at before
    // record.record is used.
    const app::ItemForSave record = app::itemForSave(session.editor(), target.hellfire(), target.isPortSave(),
                                                     std::get<app::SourceRecord>(source));
    if (record.declined)
        return notDone(save, subject, QStringLiteral("declined at the Diablo range warning; nothing written"), ExitDeclined, o.json);
    if (!record.refusal.isEmpty())
        return notDone(save, subject, record.refusal, ExitRefused, o.json);

    // What --replace takes out is named: the backup keeps it.
    const saves::SavedItem* old = o.replace && place.index
        ? saves::findSlot(target.contents(), saves::slotName(place.area, *place.index))
        : nullptr;
    // The name is copied out before the write because old points into the target's contents, which
    // the put changes. After that old is only tested for null and must not be followed.
    const QString replaced = old ? saves::shownName(old->record) : QString();

    // --force lifts two guards at once, the one for a running game and the one for a read-only
    // save. --yes lifts the third, which refuses a put that would leave another item than the one
    // given.
    saves::Safety safety;
    safety.force = safety.evenReadOnly = o.force;
    safety.evenAnotherItem = o.yes;
    // The result names the slot the item ended up in. Everything below uses r.slot and not the
    // wanted place, since inventory alone leaves the cell open.
    const saves::ChangeResult r = target.put(record.record, place, o.replace, safety);
    if (!r.done())
        return notDone(save, subject, refusalText(r, safety), exitOf(r), o.json);

    // The save is written by now, so whatever comes up from here on is a warning and no longer
    // changes the exit status.
    QStringList warnings = record.notes;
    if (const auto unread = app::stashOfAnotherVersion(std::get<app::SourceRecord>(source), target))
        warnings << *unread;
    if (r.seedChanged)
        warnings << saves::seedChangeText(r);
    if (r.slot.startsWith(QLatin1String("body/")) && !target.isPortSave())
        warnings << QStringLiteral("the original games count a worn item's effects only once it is put on again in the game");
    // Asked only after the write, because it looks at the slot the item was given.
    if (const auto remade = app::packedCopyWarning(target, r.slot))
        warnings << *remade;
    const QString name = saves::shownName(record.record);
    if (o.json) {
        // Here the warnings are part of the object, while the text form sends them to standard
        // error ahead of its result line. backup is null when there is none to name, and replaced
        // is present only when an item was named for replacement.
        QJsonObject done{{"file", save},
                         {"item", item},
                         {"slot", r.slot},
                         {"backup", r.backup.isEmpty() ? QJsonValue() : QJsonValue(r.backup)},
                         {"backups_removed", QJsonArray::fromStringList(r.backupsRemoved)},
                         {"seed_changed", r.seedChanged},
                         {"same_item", r.sameItem},
                         {"warnings", QJsonArray::fromStringList(warnings)}};
        if (old)
            done.insert(QStringLiteral("replaced"), replaced);
        outJson(done);
        return ExitOk;
    }
    for (const QString& w : warnings)
        complain(save + QStringLiteral(": ") + w);
    out(QStringLiteral("%1: put %2 at %3%4%5\n")
            .arg(save, name, r.slot, old ? QStringLiteral(" in place of %1").arg(replaced) : QString(), backupNote(r)));
    return ExitOk;
}

// Needs no session, since no item has to be read or converted. The slot is used in two forms: the
// parsed place for the removal, and its text for finding the name to report.
int remove(const QString& save, const QString& slot, const ChangeOptions& o)
{
    const QJsonObject subject{{"slot", slot}};
    const auto place = slotOrComplain(slot);
    if (!place)
        return ExitUsage;
    auto opened = openForChange(save, subject, o.json);
    if (const int* status = std::get_if<int>(&opened))
        return *status;
    saves::EditableSave& target = std::get<saves::EditableSave>(opened);
    const saves::SavedItem* item = saves::findSlot(target.contents(), slot);
    // Taken before the removal, as item points into the contents that the removal changes. For an
    // empty slot the name stays empty, and the answer is left to target.remove.
    const QString name = item ? saves::shownName(item->record) : QString();

    // evenAnotherItem keeps its default, because --yes is not an option of remove.
    saves::Safety safety;
    safety.force = safety.evenReadOnly = o.force;
    const saves::ChangeResult r = target.remove(*place, safety);
    if (!r.done())
        return notDone(save, subject, refusalText(r, safety), exitOf(r), o.json);
    if (o.json) {
        outJson({{"file", save},
                 {"slot", r.slot},
                 {"name", name},
                 {"backup", r.backup.isEmpty() ? QJsonValue() : QJsonValue(r.backup)},
                 {"backups_removed", QJsonArray::fromStringList(r.backupsRemoved)}});
        return ExitOk;
    }
    out(QStringLiteral("%1: removed %2 from %3%4\n")
            .arg(save, name, r.slot, backupNote(r)));
    return ExitOk;
}

} // namespace

// Reads all arguments first and looks at the verb's operands afterwards. An unknown verb is
// therefore reported only when its options pass: save foo --yes is refused for the option, save
// foo for the verb.
int runSave(const QStringList& arguments, const QString& programDir)
{
    // Help that was asked for is a result, so it goes to standard output with ExitOk, while usage
    // sends the same text to standard error.
    if (asksForHelp(arguments)) {
        std::fputs(SaveUsage, stdout);
        return ExitOk;
    }
    const QString verb = arguments.value(0);
    // --force belongs to both changing verbs and the other options of a change to put alone, hence
    // two flags. With no arguments the verb is an empty text, the loop below does not run, and the
    // last return says what is needed.
    const bool changes = verb == QLatin1String("put") || verb == QLatin1String("remove");
    const bool puts = verb == QLatin1String("put");
    QStringList operands;
    QString output;
    ChangeOptions o;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Steps i onto the next argument, so that the loop goes on behind it. Whatever stands
        // there is taken, even with a leading dash: in -o --json the output is named --json.
        auto value = [&](QString& into) {
            if (++i >= arguments.size())
                return false;
            into = arguments[i];
            return true;
        };
        // The verb is part of these tests, so an option given to the wrong verb falls through to
        // the unknown option branch, as --yes does with remove.
        if (a == QLatin1String("--json") && verb != QLatin1String("extract"))
            o.json = true;
        else if (a == QLatin1String("-o") && verb == QLatin1String("extract")) {
            if (!value(output))
                return usage(QStringLiteral("-o needs a path"));
        } else if (a == QLatin1String("--to") && puts) {
            if (!value(o.to))
                return usage(QStringLiteral("--to needs a place"));
        } else if (a == QLatin1String("--dir") && puts) {
            if (!value(o.dir))
                return usage(QStringLiteral("--dir needs a path"));
        } else if (a == QLatin1String("--replace") && puts)
            o.replace = true;
        else if (a == QLatin1String("--yes") && puts)
            o.yes = true;
        else if (a == QLatin1String("--force") && changes)
            o.force = true;
        else if (a == QLatin1String("--multiplayer") && verb == QLatin1String("check"))
            o.multiplayer = true;
        else if (a == QLatin1String("--")) {
            // Ends the options, so a name with a leading dash can follow. A lone - needs no such
            // help: the length test of the next branch lets it through as an operand.
            operands += arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usage(QStringLiteral("unknown option %1").arg(a));
        else
            operands << a;
    }
    if (verb == QLatin1String("list")) {
        if (operands.size() != 1)
            return usage(QStringLiteral("save list needs one saved game"));
        return list(operands[0], o.json);
    }
    if (verb == QLatin1String("extract")) {
        // An empty text after -o is caught here together with a missing -o, as value accepts it.
        if (operands.size() != 2 || output.isEmpty())
            return usage(QStringLiteral("save extract needs SAVE, SLOT and -o OUT"));
        return extract(operands[0], operands[1], output);
    }
    if (puts) {
        if (operands.size() != 2)
            return usage(QStringLiteral("save put needs SAVE and ITEM"));
        return put(operands[0], operands[1], o, programDir);
    }
    if (verb == QLatin1String("remove")) {
        if (operands.size() != 2)
            return usage(QStringLiteral("save remove needs SAVE and SLOT"));
        return remove(operands[0], operands[1], o);
    }
    if (verb == QLatin1String("check")) {
        // check takes any number of saves from one up, where the other verbs want an exact count.
        if (operands.isEmpty())
            return usage(QStringLiteral("save check needs at least one saved game"));
        return check(operands, saves::CheckOptions{o.multiplayer}, o.json);
    }
    return usage(verb.isEmpty() ? QStringLiteral("save needs list, extract, put, remove or check")
                                : QStringLiteral("unknown save command %1").arg(verb));
}

} // namespace vandrel::cli
