/*
 * Runs the vault commands, which move items between item files, saves and a vault. runVault sorts
 * the arguments into one Options value and hands it to the function for the verb. Failures travel
 * as a text inside a variant or as a result object, and are turned into a complaint and an exit
 * status where they are met. Adding works in batches, reading the next batch on another thread
 * while the current one is stored, and leaves items to be taken out of saves until the end.
 * Putting an item, or extracting it to another format, goes through a headless editor session.
 */
#include "cli/VaultCommands.h"

#include "app/ItemForSave.h"
#include "app/PackedCopyCheck.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "cli/BackupNote.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/HeadlessSession.h"
#include "cli/ItemSave.h"
#include "cli/Voice.h"
#include "files/DurableFile.h"
#include "files/NativeNames.h"
#include "itemfile/Formats.h"
#include "itemfile/RecordFile.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "saves/SaveEditor.h"
#include "saves/SavedGame.h"
#include "vault/ItemFacts.h"
#include "vault/ItemFiles.h"
#include "vault/Moves.h"
#include "vault/RecordSum.h"
#include "vault/SaveItems.h"
#include "vault/SearchKeys.h"
#include "vault/Vault.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <future>
#include <system_error>

#include <poll.h>
#include <unistd.h>
#include <map>
#include <memory>


namespace vandrel::cli {

namespace {

// runVault accepts each option only for the verbs it is shown with here, so a new option has to be
// added in both places.
const char VaultUsage[] =
    "usage: vandrel-item vault add [--vault FILE] [--take] [--force] [--json] ITEM...\n"
    "       vandrel-item vault list [--vault FILE] [--json] [QUERY...]\n"
    "       vandrel-item vault extract [--vault FILE] [--yes] [--strict] [--dir DIR] ID -o OUT\n"
    "       vandrel-item vault put [--vault FILE] [--to PLACE] [--force] [--yes] [--dir DIR] [--json] ID SAVE\n"
    "       vandrel-item vault remove [--vault FILE] ID\n"
    "\n"
    "  ITEM: an item file or SAVE:SLOT; ID: 12 or vault:12\n"
    "  --take   take each SAVE:SLOT item out of its save once the vault holds it\n"
    "  --force  write a save even while the game runs (it would write over the change)\n"
    "  --vault  the vault to use (default: $XDG_DATA_HOME/Vandrel/vault.sqlite)\n"
    "  QUERY: words, each the start of a word (\"a phrase\" of whole words), key:text\n"
    "         (base prefix suffix unique hero file game: a part of it), key OP number\n"
    "         without spaces (OP: = != < <= > >=; str mag dex vit tohit dam ac fire\n"
    "         lightning magic life mana mindam maxdam reqstr reqmag reqdex dur maxdur\n"
    "         charges value level), the flags normal magic unique identified genuine\n"
    "         edited dupe (the game takes another item for it) copy (another item is\n"
    "         byte for byte it), @NAME (a kept search); terms side by side all hold,\n"
    "         a OR b (or a | b) either, ( ) groups, -term or -( ) excludes; quote\n"
    "         < > | ( ) from the shell\n"
    "  PLACE: as for save put (inventory, inventory@X,Y, belt, belt/N, body/NAME, stash, stash@PAGE)\n"
    "  exit status: 0 done, 1 unreadable or unwritable, 2 refused or a wrong command line,\n"
    "               3 declined at the Diablo range warning\n";

int usage(const QString& problem)
{
    return refuseWithUsage(problem, VaultUsage);
}

// Filled by runVault for all verbs alike. An empty text means the option was not given; only
// `vault` is then given its default by runVault, the others are settled by the verb that uses
// them.
struct Options {
    QString vault;
    QString output;
    QString to; // empty: the inventory, or the stash in a stash file
    QString dir;
    bool take = false;
    bool force = false;
    bool json = false;
    bool yes = false;
    bool strict = false;
    QStringList operands;
};

// The form the user can type back as an ID: 12 becomes vault:12.
QString nameOf(qint64 id)
{
    return QStringLiteral("vault:%1").arg(id);
}

// Any number other than 1 and 2 counts as normal, so the function has an answer for every value.
QString qualityWord(int quality)
{
    return quality == 1 ? QStringLiteral("magic") : quality == 2 ? QStringLiteral("unique") : QStringLiteral("normal");
}

QString gameWord(bool hellfire)
{
    return hellfire ? QStringLiteral("hellfire") : QStringLiteral("diablo");
}

// A default QJsonValue is null, so a reader of the JSON can tell a missing text from a present one
// without testing for "".
QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject fromJson(const QString& file, const QString& hero, const QString& slot)
{
    return {{"file", file}, {"hero", textOrNull(hero)}, {"slot", textOrNull(slot)}};
}

// Where an item came from, as one piece of a line.
QString fromText(const vault::StoredItem& item)
{
    // Without a slot the item came from a file of its own. With one, the result is for example
    // a.sv:belt/2, followed by a comma and the hero's name if there is one.
    if (item.slot.isEmpty())
        return item.file;
    const QString place = item.file + QLatin1Char(':') + item.slot;
    return item.hero.isEmpty() ? place : QStringLiteral("%1, %2").arg(place, item.hero);
}

// The vault a command reads or changes, or the one line that says why not.
std::optional<vault::Vault> openVault(const QString& path, vault::Vault::Access access)
{
    auto opened = vault::Vault::open(path, access);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(path, *why);
        return std::nullopt;
    }
    // The vault is moved out of the local variant, so the caller becomes its owner.
    return std::get<vault::Vault>(std::move(opened));
}

// Sets `status` only when it returns nothing, so callers start it at ExitOk and return it as it
// stands. An unreadable vault gives ExitFailed, an id the vault does not hold gives ExitUsage. The
// item is a copy and stays usable after the vault has changed.
std::optional<vault::StoredItem> storedItem(const vault::Vault& v, qint64 id, int& status)
{
    const auto found = v.item(id);
    if (const QString* why = std::get_if<QString>(&found)) {
        complain(v.path(), *why);
        status = ExitFailed;
        return std::nullopt;
    }
    const auto& item = std::get<std::optional<vault::StoredItem>>(found);
    if (!item) {
        complain(QStringLiteral("the vault holds no %1").arg(nameOf(id)));
        status = ExitUsage;
    }
    return item;
}

// --- add ---

// One item to add, or why not (with the exit status it costs).
struct Wanted {
    QString given; // as the command line names it
    vault::NewItem item;
    std::optional<saves::Place> slot; // a save's item
};
struct NotWanted {
    QString given;
    QString why;
    int status;
};

// Items of saves, each save read once however many of its items are named.
class SaveReader {
public:
    // The caller must have checked that `given` is a save reference, since the result of
    // saveReferenceOf is used here without a test.
    std::variant<Wanted, NotWanted> read(const QString& given)
    {
        const auto reference = app::saveReferenceOf(given);
        const auto place = saves::parseSlot(reference->slot);
        auto it = m_saves.find(reference->save);
        // A failed read is remembered as well, so an unreadable save is tried once and each of its
        // items gets the same reason.
        if (it == m_saves.end())
            it = m_saves.emplace(reference->save, vault::readSaveItems(reference->save)).first;
        if (const QString* why = std::get_if<QString>(&it->second))
            return NotWanted{reference->save, *why, ExitFailed};
        const vault::SaveItems& items = std::get<vault::SaveItems>(it->second);
        const saves::SavedItem* item = saves::findSlot(items.contents, reference->slot);
        if (!item)
            return NotWanted{given, QStringLiteral("no item in this slot"), ExitUsage};
        // The place is unpacked only here, after findSlot has found an item in the slot; std::get
        // would throw if parseSlot had given an error.
        return Wanted{given, items.newItem(*item), std::get<saves::Place>(place)};
    }

private:
    std::map<QString, std::variant<vault::SaveItems, QString>> m_saves;
};

// The name `vault list` gives the item, the game's ("500 gold pieces"),
// worked out once: the vault keeps the same facts.
QString listedName(vault::NewItem& item)
{
    // The facts are stored in the item itself, so a second call does not work them out again.
    // Where none can be worked out, the name comes from the record alone.
    if (!item.facts)
        item.facts = vault::itemFacts(item.record, item.origin);
    return item.facts ? item.facts->name : saves::shownName(item.record);
}

QJsonObject addedJson(qint64 id, const vault::NewItem& item, const QString& name, bool taken)
{
    return {{"id", id},
            {"name", name},
            {"from", fromJson(item.file, item.hero, item.slot)},
            {"taken", taken}};
}

// Keeps the difference between a save that could not be read or written and a change that was
// turned down, which scripts see as 1 and 2.
int exitOf(const saves::ChangeResult& r)
{
    switch (r.status) {
    case saves::ChangeResult::Status::Done: return ExitOk;
    case saves::ChangeResult::Status::Failed: return ExitFailed;
    case saves::ChangeResult::Status::Refused: return ExitRefused;
    }
    // Reached only if the status is none of the three values above; it then counts as a failure
    // rather than as success.
    return ExitFailed;
}

// Adds the option that would get past the refusal. The running game is recognised by the wording
// of the message, so changing that wording loses the hint. With --force already given the hint is
// left out.
QString refusalText(const saves::ChangeResult& r, bool force)
{
    if (r.status == saves::ChangeResult::Status::Refused && !force && r.message.contains(QLatin1String(" is running: ")))
        return r.message + QStringLiteral(" (--force writes anyway)");
    if (r.anotherItem)
        return r.message + QStringLiteral(" (--yes writes it so)");
    return r.message;
}

// Each save an item is taken from, opened once: a second item taken from it
// is found in the save as the first take left it.
class TakenSaves {
public:
    // The pointer belongs to this object and stays good as long as it lives, also when more saves
    // are opened. A failed open is not remembered, so the next item of that save tries again.
    std::variant<saves::EditableSave*, QString> open(const QString& path)
    {
        auto it = m_saves.find(path);
        if (it == m_saves.end()) {
            auto opened = saves::EditableSave::open(path);
            if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
                return r->message;
            it = m_saves.emplace(path, std::make_unique<saves::EditableSave>(std::get<saves::EditableSave>(std::move(opened)))).first;
        }
        return it->second.get();
    }

private:
    std::map<QString, std::unique_ptr<saves::EditableSave>> m_saves;
};

// Moves one item from its save into the vault and reports it. `wanted` must come from a SAVE:SLOT
// name, because the reference is worked out again from `given` and used without a test.
int take(vault::Vault& v, Wanted& wanted, TakenSaves& saves, const Options& o)
{
    const auto reference = app::saveReferenceOf(wanted.given);
    auto opened = saves.open(reference->save);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(reference->save, *why);
        return ExitFailed;
    }
    saves::EditableSave& save = *std::get<saves::EditableSave*>(opened);
    saves::Safety safety;
    safety.force = o.force;
    // Done before the move, so that the item goes to the vault with its facts already worked out.
    const QString name = listedName(wanted.item);
    const vault::Moved moved = vault::takeFromSave(v, wanted.item, save, safety);
    // The order of these tests matters. An item in both places has been stored, so it needs its
    // own message with the new id; after that a vault failure means the save is untouched, and
    // only then is the save's own result looked at.
    if (moved.inBoth) {
        complain(wanted.given, QStringLiteral("%1 is in the vault and still in %2: %3").arg(nameOf(moved.id), reference->save, moved.why));
        return ExitFailed;
    }
    if (moved.vaultFailed) {
        complain(v.path(), QStringLiteral("%1; %2 is as it was").arg(moved.save.message, reference->save));
        return ExitFailed;
    }
    if (!moved.save.done()) {
        complain(reference->save, refusalText(moved.save, o.force));
        return exitOf(moved.save);
    }
    if (o.json) {
        QJsonObject object = addedJson(moved.id, wanted.item, name, true);
        // Null says that no backup was made for this change.
        object.insert(QStringLiteral("backup"), moved.save.backup.isEmpty() ? QJsonValue() : QJsonValue(moved.save.backup));
        object.insert(QStringLiteral("backups_removed"), QJsonArray::fromStringList(moved.save.backupsRemoved));
        outJson(object);
    } else {
        // The slot as the user named it and the vault lists it: an earlier
        // take from the same save may have moved the item up since.
        const QString earlier = moved.resumed ? QStringLiteral("; it was in the vault already, from a move that was cut off") : QString();
        const QString backup = backupText(moved.save);
        out(QStringLiteral("%1 %2 (taken from %3 %4%5%6)\n")
                .arg(nameOf(moved.id), name, reference->save, wanted.item.slot,
                     backup.isEmpty() ? QString() : QStringLiteral(", ") + backup, earlier));
    }
    return ExitOk;
}

// The names `vault add` is given: its operands, and for `-` the lines of
// standard input, read only as far as the next batch needs, since a list of
// a million names fits neither on a command line nor, at once, in memory.
class AddNames {
public:
    // The operand list is held by reference, so it has to outlive this object.
    explicit AddNames(const QStringList& operands) : m_operands(operands) {}

    // Operands a, - and b with the lines x and y on standard input give a, x, y, b. A second -
    // gives nothing more, since the input has ended by then. A line that is itself - is a plain
    // name, because only operands are compared with it.
    std::optional<QString> next()
    {
        for (;;) {
            if (m_fromInput) {
                if (auto line = inputLine())
                    return line;
                m_fromInput = false;
            }
            if (m_next >= m_operands.size())
                return std::nullopt;
            const QString& given = m_operands[m_next++];
            if (given != QLatin1String("-"))
                return given;
            m_fromInput = true;
        }
    }

private:
    std::optional<QString> inputLine()
    {
        for (;;) {
            // The search goes on where the last one stopped, so a long line that arrives in many
            // pieces is not scanned from its start each time. With "ab" read and then "c\nd", the
            // second search starts at 2 and finds the line's end at 3.
            const qsizetype end = m_input.indexOf('\n', m_scanned);
            if (end < 0 && !m_inputEnded) {
                m_scanned = m_input.size();
                fillInput();
                continue;
            }
            // Nothing is left and the input has ended. Bytes after the last line's end do not
            // count as nothing: they are the last name, taken whole below.
            if (end < 0 && m_input.isEmpty())
                return std::nullopt;
            QByteArray line = end < 0 ? std::exchange(m_input, QByteArray()) : m_input.left(end);
            if (end >= 0)
                m_input.remove(0, end + 1);
            // What is left in the buffer has not been searched yet, so the mark must go back to
            // its start.
            m_scanned = 0;
            // Lists with Windows line ends work too. A line that is empty after this is skipped,
            // not handed on as an empty name.
            if (line.endsWith('\r'))
                line.chop(1);
            if (!line.isEmpty())
                return files::fromNativeName(line);
        }
    }

    // More of standard input, waiting for it where it is a pipe that the
    // writer has not filled yet; the end, or a failure, ends the list.
    void fillInput()
    {
        char buffer[64 * 1024];
        for (;;) {
            // Returns as soon as some bytes have come, so names from a slow writer are not held up
            // until the buffer is full.
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                m_input.append(buffer, qsizetype(n));
                return;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A non-blocking input has nothing to give yet; poll waits without a time limit,
                // which avoids a busy loop. Its result is not looked at, since the next read tells
                // whether there is data, an end or an error.
                pollfd wait{STDIN_FILENO, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            m_inputEnded = true;
            return;
        }
    }

    const QStringList& m_operands;
    qsizetype m_next = 0;
    bool m_fromInput = false;
    QByteArray m_input;      // read from standard input, not yet taken as names
    qsizetype m_scanned = 0; // of it, known to hold no line's end
    bool m_inputEnded = false;
};

// So many items are read, worked out and kept at a time: memory stays the
// same for any number of files, and the next batch is read while this one
// is written.
constexpr std::size_t AddBatch = 1024;

int add(const Options& o)
{
    if (o.operands.isEmpty())
        return usage(QStringLiteral("vault add needs at least one item"));
    int status = ExitOk;
    // The first trouble decides the exit status, except that ExitFailed replaces any other:
    // ExitUsage followed by ExitFailed ends as ExitFailed, and so does the reverse.
    auto worse = [&](int s) {
        if (status == ExitOk || s == ExitFailed)
            status = s;
    };
    AddNames names(o.operands);
    SaveReader reader;
    // Item files are read together, on the reading threads; saves' items
    // one save at a time.  Only this stage touches `names` and `reader`.
    auto readBatch = [&names, &reader] {
        std::vector<std::variant<Wanted, NotWanted>> read;
        QStringList files;
        std::vector<std::size_t> fileAt;
        // Refused names count towards the batch too, so a batch shorter than AddBatch means that
        // the names have run out.
        while (read.size() < AddBatch) {
            const auto given = names.next();
            if (!given)
                break;
            if (app::vaultReferenceOf(*given)) {
                read.push_back(NotWanted{*given, QStringLiteral("already in the vault"), ExitUsage});
            } else if (app::saveReferenceOf(*given)) {
                read.push_back(reader.read(*given));
            } else {
                // A placeholder keeps the item's position until the files are read together below.
                // For a file, a save's slot and another file, fileAt becomes 0 and 2, and the
                // results come out in the order the names were given.
                read.push_back(NotWanted{});
                files << *given;
                fileAt.push_back(read.size() - 1);
            }
        }
        auto fileItems = vault::readItemFiles(files);
        for (std::size_t k = 0; k < fileAt.size(); ++k) {
            const QString& given = files[qsizetype(k)];
            if (const QString* why = std::get_if<QString>(&fileItems[k]))
                read[fileAt[k]] = NotWanted{given, *why, ExitFailed};
            else
                read[fileAt[k]] = Wanted{given, std::get<vault::NewItem>(std::move(fileItems[k])), std::nullopt};
        }
        return read;
    };

    std::optional<vault::Vault> v;
    std::vector<Wanted> takes; // a save's items, taken one after the other at the end
    auto batch = readBatch();
    // A list without names, such as empty standard input for -, skips the loop and ends with
    // ExitOk.
    while (!batch.empty()) {
        std::future<std::vector<std::variant<Wanted, NotWanted>>> next;
        bool readAfter = false; // no thread to be had: the next batch is read after this one
        // Only a full batch can have another after it. For 2500 names the batches hold 1024, 1024
        // and 452 items, and the last one starts no further read.
        if (batch.size() == AddBatch) {
            try {
                next = std::async(std::launch::async, readBatch);
            } catch (const std::system_error&) {
                readAfter = true;
            }
        }
        const bool more = next.valid() || readAfter;
        // Items that stay where they are go in together, a batch in one transaction.
        std::vector<vault::NewItem> kept;
        for (auto& one : batch) {
            if (const NotWanted* no = std::get_if<NotWanted>(&one)) {
                complain(no->given, no->why);
                // The JSON output gets an object for a failed name as well, so a script can match
                // results to names without reading the complaints.
                if (o.json)
                    outJson({{"file", no->given}, {"error", no->why}});
                worse(no->status);
                continue;
            }
            Wanted& w = std::get<Wanted>(one);
            // Without --take a save's item is stored like one from a file and its save is not
            // changed. Taken items wait, so they are reported after all the others, whatever their
            // place in the list.
            if (o.take && w.slot)
                takes.push_back(std::move(w));
            else
                kept.push_back(std::move(w.item));
        }
        batch.clear();
        if (!kept.empty() || (!takes.empty() && !more)) {
            if (!v)
                v = openVault(o.vault, vault::Vault::Access::Change);
            if (!v) {
                // The reading thread uses `names` and `reader` by reference, so it has to be
                // finished before this function's variables go away.
                if (next.valid())
                    next.wait();
                return ExitFailed;
            }
        }
        if (!kept.empty()) {
            const auto added = v->add(kept);
            // A batch that cannot be stored ends the whole command. Batches stored before it stay
            // in the vault, and no save has been touched yet, since takes come last.
            if (const QString* why = std::get_if<QString>(&added)) {
                complain(v->path(), *why);
                if (next.valid())
                    next.wait();
                return ExitFailed;
            }
            const auto& ids = std::get<std::vector<qint64>>(added);
            // The ids are matched to the items by position, so `kept` must keep its order from the
            // add call up to here.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const QString name = listedName(kept[i]);
                if (o.json)
                    outJson(addedJson(ids[i], kept[i], name, false));
                else
                    out(QStringLiteral("%1 %2\n").arg(nameOf(ids[i]), name));
            }
        }
        // get() waits for the reading thread and hands over its batch, so two reads never run at
        // the same time.
        if (next.valid())
            batch = next.get();
        else if (readAfter)
            batch = readBatch();
    }
    // A take writes the vault, then the save, one item after the other.
    TakenSaves saves;
    // One failed take does not stop those after it; it only marks the exit status.
    for (Wanted& w : takes)
        worse(take(*v, w, saves, o));
    return status;
}

// --- list ---

QString alsoInText(const std::optional<vault::StillIn>& still)
{
    if (!still)
        return {};
    if (!still->unreadable.isEmpty())
        return QStringLiteral("  (perhaps also still in %1, which cannot be read: %2)").arg(still->save, still->unreadable);
    // An item can be in both places when a move was cut off between its two writes.
    return QStringLiteral("  (also still in %1 at %2)").arg(still->save, still->slot);
}

QString damagedText(const vault::StoredItem& item)
{
    return item.damaged ? QStringLiteral("  (%1)").arg(QLatin1String(vault::DamagedItemText)) : QString();
}

// The object for one stored item, shared by `vault list --json` and vaultItemJson. Texts that are
// missing become null instead of being left out, so every object has the same fixed fields.
QJsonObject listedJson(const vault::StoredItem& item, const std::optional<vault::StillIn>& still)
{
    const vault::ItemFacts& f = item.facts;
    // Both stored and identified names are given here, while the text line of `vault list` uses
    // facts.name.
    QJsonObject o{{"id", item.id},
                  {"name", f.storedName},
                  {"identified_name", f.identifiedName},
                  {"game", gameWord(item.origin.hellfire)},
                  {"quality", qualityWord(f.quality)},
                  {"identified", f.identified},
                  {"base", f.base},
                  {"prefix", textOrNull(f.prefix)},
                  {"suffix", textOrNull(f.suffix)},
                  {"unique", textOrNull(f.unique)},
                  {"genuine", f.genuine ? QJsonValue(*f.genuine) : QJsonValue()},
                  {"from", fromJson(item.file, item.hero, item.slot)},
                  {"added", item.added}};
    // The keys and f.numbers run in parallel: the number at index i belongs to the key at index i,
    // so the two must keep the same order and length.
    const auto keys = vault::numberKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        o.insert(QString::fromLatin1(keys[i]->name.data(), qsizetype(keys[i]->name.size())), f.numbers[i]);
    // Stays null if no save still holds the item. A readable save gives its file and slot; an
    // unreadable one gives a null slot and the reason, since whether the item is there cannot be
    // known.
    QJsonValue also;
    if (still && still->unreadable.isEmpty())
        also = QJsonObject{{"file", still->save}, {"slot", still->slot}};
    else if (still)
        also = QJsonObject{{"file", still->save}, {"slot", QJsonValue()}, {"error", still->unreadable}};
    o.insert(QStringLiteral("also_in"), also);
    o.insert(QStringLiteral("damaged"), item.damaged);
    return o;
}

int list(const Options& o)
{
    // Read once without the vault, so that a malformed search is told
    // before the vault is looked at; the vault's kept searches after.
    if (const auto why = vault::mistakeIn(o.operands)) {
        complain(*why);
        return ExitUsage;
    }
    auto v = openVault(o.vault, vault::Vault::Access::Read);
    if (!v)
        return ExitFailed;
    // Parsed again, now by the vault, because only it knows what an @NAME in the query stands for.
    const auto query = v->parse(o.operands);
    if (const QString* why = std::get_if<QString>(&query)) {
        complain(*why);
        return ExitUsage;
    }
    const auto found = v->search(std::get<vault::SearchQuery>(query));
    if (const QString* why = std::get_if<QString>(&found)) {
        complain(v->path(), *why);
        return ExitFailed;
    }
    // A search that matches nothing prints nothing and still ends with ExitOk.
    for (const vault::StoredItem& item : std::get<std::vector<vault::StoredItem>>(found)) {
        // Only an item a cut-off move left behind has a save to look into.
        const auto still = item.move ? vault::stillInSave(*item.move) : std::nullopt;
        if (o.json)
            outJson(listedJson(item, still));
        else
            out(QStringLiteral("%1  %2  (%3, %4)  %5%6%7\n")
                    .arg(nameOf(item.id), item.facts.name, gameWord(item.origin.hellfire), qualityWord(item.facts.quality),
                         fromText(item), alsoInText(still), damagedText(item)));
    }
    return ExitOk;
}

// --- extract ---

int extract(const Options& o, const QString& programDir)
{
    // An empty output name is caught here as well, since `-o ""` passes the option parser.
    if (o.operands.size() != 1 || o.output.isEmpty())
        return usage(QStringLiteral("vault extract needs ID and -o OUT"));
    const auto id = vault::vaultIdOf(o.operands[0]);
    if (!id)
        return usage(QStringLiteral("%1 is not a vault item's id (12 or vault:12)").arg(o.operands[0]));
    // The output name is judged before the vault is opened, so a name that cannot be used costs no
    // other work. If notAFileName has no objection, the refusal must be about a game archive.
    if (const QString why = notAFileName(o.output); !why.isEmpty() || itemfile::isGameArchive(o.output)) {
        complain(o.output, why.isEmpty() ? itemfile::gameArchiveRefusal() : why);
        return ExitUsage;
    }
    auto v = openVault(o.vault, vault::Vault::Access::Read);
    if (!v)
        return ExitFailed;
    int status = ExitOk;
    const auto item = storedItem(*v, *id, status);
    if (!item)
        return status;
    // Stops both ways of writing below, so a damaged item never leaves a file behind.
    if (item->damaged) {
        complain(v->path(), QStringLiteral("%1 is %2; nothing written").arg(nameOf(*id), QLatin1String(vault::DamagedItemText)));
        return ExitFailed;
    }
    const itemfile::FormatInfo& own = itemfile::recordFileFormat(item->origin.hellfire);
    // On this path no editor is started, and --yes, --strict and --dir have no effect. An item
    // going to the other game's format takes the longer way below.
    if (itemfile::extensionOf(o.output) == QLatin1String(own.extension) && o.output.contains(QLatin1Char('.'))) {
        // Its own game's file holds the record byte for byte.
        if (const auto why = itemfile::writeRecordFile(o.output, item->record, item->origin.hellfire)) {
            complain(o.output, *why);
            return ExitFailed;
        }
        return ExitOk;
    }
    // Any other format as convert makes it.
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    if (!session.start())
        return ExitFailed;
    session.prompts().subject = nameOf(*id);
    if (!app::Load_VaultItem(session.editor(), *v, *id))
        return ExitFailed;
    // Only --yes and --strict are passed on; --dir has already served to start the session.
    return saveItem(session, o.output, {o.yes, o.strict});
}

// --- put ---

int notDone(const QString& save, qint64 id, const QString& why, int status, bool json)
{
    complain(save, why);
    if (json)
        outJson({{"file", save}, {"id", id}, {"error", why}});
    return status;
}

int put(const Options& o, const QString& programDir)
{
    if (o.operands.size() != 2)
        return usage(QStringLiteral("vault put needs ID and SAVE"));
    const auto id = vault::vaultIdOf(o.operands[0]);
    if (!id)
        return usage(QStringLiteral("%1 is not a vault item's id (12 or vault:12)").arg(o.operands[0]));
    const QString& savePath = o.operands[1];
    // The place is checked before anything is opened. It is parsed again further down, once the
    // target is known and a default can be chosen.
    if (!o.to.isEmpty())
        if (const auto place = saves::parsePlace(o.to); const QString* why = std::get_if<QString>(&place))
            return usage(*why);
    auto v = openVault(o.vault, vault::Vault::Access::Change);
    if (!v)
        return ExitFailed;
    int status = ExitOk;
    const auto item = storedItem(*v, *id, status);
    if (!item)
        return status;
    // The save is opened before the editor session starts, so a bad path is told without that
    // work, and the target's game is known when the item is converted.
    auto opened = saves::EditableSave::open(savePath);
    if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
        return notDone(savePath, *id, r->message, exitOf(*r), o.json);
    saves::EditableSave& target = std::get<saves::EditableSave>(opened);

    // Through the editor, as save put reads an item: an item of the other
    // game is converted as Save Item converts it.
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    session.prompts().answerYes = o.yes;
    if (!session.start())
        return ExitFailed;
    session.prompts().subject = nameOf(*id);
    if (!app::Load_VaultItem(session.editor(), *v, *id))
        return ExitFailed;
    // The item is loaded; what follows, the range question included, is about the save.
    session.prompts().subject = savePath;
    const app::ItemForSave record = app::itemForSave(session.editor(), target.hellfire(), target.isPortSave(),
                                                     app::SourceRecord{item->record, item->origin.hellfire, item->origin.shareware});
    // Kept apart from a refusal because it has its own exit status, 3, which tells a script that
    // the answer to the question was no.
    if (record.declined)
        return notDone(savePath, *id, QStringLiteral("declined at the Diablo range warning; nothing written"), ExitDeclined, o.json);
    if (!record.refusal.isEmpty())
        return notDone(savePath, *id, record.refusal, ExitRefused, o.json);

    saves::Safety safety;
    safety.force = o.force;
    // --yes does two things: it answers the range question above and lets the item be written even
    // if the game would take it for another.
    safety.evenAnotherItem = o.yes;
    // A stash file has no other place than the stash.
    const auto place = saves::parsePlace(!o.to.isEmpty() ? o.to : target.isStash() ? QStringLiteral("stash") : QStringLiteral("inventory"));
    // std::get cannot fail here: a given --to was parsed with success above, and the two defaults
    // are fixed names.
    const vault::Moved moved = vault::putIntoSave(*v, *item, record.record, target, std::get<saves::Place>(place), safety);
    // As in take, a vault failure comes first, because the save's message then describes the
    // vault's trouble and the save itself is unchanged.
    if (moved.vaultFailed)
        return notDone(v->path(), *id, QStringLiteral("%1; %2 is as it was").arg(moved.save.message, savePath), ExitFailed, o.json);
    // A resumed move counts as success without a new write: the item was already in the save and
    // only the rest of the move was left to do.
    if (!moved.resumed && !moved.save.done())
        return notDone(savePath, *id, refusalText(moved.save, o.force), exitOf(moved.save), o.json);

    // Collected before any output, so the same list can go into the JSON object or be told line by
    // line.
    QStringList warnings = record.notes;
    if (const auto unread = app::stashOfAnotherVersion({item->record, item->origin.hellfire, item->origin.shareware}, target))
        warnings << *unread;
    if (!moved.alsoIn.isEmpty())
        warnings << QStringLiteral("%1 is also still in %2, from a move that was cut off").arg(nameOf(*id), moved.alsoIn);
    if (moved.save.seedChanged)
        warnings << saves::seedChangeText(moved.save);
    // These two warnings concern an item written just now, so a resumed move, which found it in
    // place, skips them. The slot is the one the item really went to, which --to need not name
    // exactly.
    if (!moved.resumed) {
        if (moved.save.slot.startsWith(QLatin1String("body/")) && !target.isPortSave())
            warnings << QStringLiteral("the original games count a worn item's effects only once it is put on again in the game");
        if (const auto remade = app::packedCopyWarning(target, moved.save.slot))
            warnings << *remade;
    }
    const QString name = saves::shownName(record.record);
    if (o.json) {
        outJson({{"file", savePath},
                 {"id", *id},
                 {"name", name},
                 {"slot", moved.save.slot},
                 {"backup", moved.save.backup.isEmpty() ? QJsonValue() : QJsonValue(moved.save.backup)},
                 {"backups_removed", QJsonArray::fromStringList(moved.save.backupsRemoved)},
                 {"seed_changed", moved.save.seedChanged},
                 {"same_item", moved.save.sameItem},
                 {"resumed", moved.resumed},
                 {"in_both", moved.inBoth},
                 {"warnings", QJsonArray::fromStringList(warnings)}});
    } else {
        for (const QString& w : warnings)
            complain(savePath, w);
        if (moved.resumed)
            out(QStringLiteral("%1: %2 %3 was at %4 already, from a move that was cut off\n").arg(savePath, nameOf(*id), name, moved.save.slot));
        else
            out(QStringLiteral("%1: put %2 %3 at %4%5\n").arg(savePath, nameOf(*id), name, moved.save.slot, backupNote(moved.save)));
    }
    // The item did reach the save, so the success line or object above is still printed. The exit
    // status is nevertheless ExitFailed, because the vault has kept its copy and the move is only
    // half done.
    if (moved.inBoth) {
        complain(v->path(), QStringLiteral("%1 is in %2 and still in the vault: %3").arg(nameOf(*id), savePath, moved.why));
        return ExitFailed;
    }
    return ExitOk;
}

// --- remove ---

int remove(const Options& o)
{
    if (o.operands.size() != 1)
        return usage(QStringLiteral("vault remove needs ID"));
    const auto id = vault::vaultIdOf(o.operands[0]);
    if (!id)
        return usage(QStringLiteral("%1 is not a vault item's id (12 or vault:12)").arg(o.operands[0]));
    auto v = openVault(o.vault, vault::Vault::Access::Change);
    if (!v)
        return ExitFailed;
    int status = ExitOk;
    // Read before the removal, since its name and the record of its move are needed for the
    // message afterwards.
    const auto item = storedItem(*v, *id, status);
    if (!item)
        return status;
    const auto removed = v->remove(*id);
    if (const QString* why = std::get_if<QString>(&removed)) {
        complain(v->path(), *why);
        return ExitFailed;
    }
    QString still;
    // Only the vault's copy is removed; a cut-off move may have left another in a save, and the
    // user is told where. A save that cannot be read is passed over, as the removal itself has
    // succeeded.
    if (item->move)
        if (const auto in = vault::stillInSave(*item->move); in && in->unreadable.isEmpty())
            still = QStringLiteral(" (it is still in %1 at %2)").arg(in->save, in->slot);
    out(QStringLiteral("removed %1 %2%3\n").arg(nameOf(*id), item->facts.name, still));
    return ExitOk;
}

} // namespace

// Gives code outside this file the very object that `vault list --json` prints, so both have the
// same fields. It may read a save from disk if the item has an unfinished move.
QJsonObject vaultItemJson(const vault::StoredItem& item)
{
    return listedJson(item, item.move ? vault::stillInSave(*item.move) : std::nullopt);
}

int runVault(const QStringList& arguments, const QString& programDir)
{
    if (asksForHelp(arguments)) {
        std::fputs(VaultUsage, stdout);
        return ExitOk;
    }
    // value(0) gives an empty text when there are no arguments, which falls through every test to
    // the last message.
    const QString verb = arguments.value(0);
    const bool adds = verb == QLatin1String("add");
    const bool puts = verb == QLatin1String("put");
    const bool extracts = verb == QLatin1String("extract");
    Options o;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not see it as an operand. False means that the command line ended first.
        auto value = [&](QString& into) {
            if (++i >= arguments.size())
                return false;
            into = arguments[i];
            return true;
        };
        if (a == QLatin1String("--vault")) {
            // An empty file name would be taken below for no --vault at all, and the command would
            // work on the default vault instead of the one meant.
            if (!value(o.vault) || o.vault.isEmpty())
                return usage(QStringLiteral("--vault needs a file"));
        } else if (a == QLatin1String("--json") && (adds || puts || verb == QLatin1String("list")))
            o.json = true;
        else if (a == QLatin1String("--take") && adds)
            o.take = true;
        else if (a == QLatin1String("--force") && (adds || puts))
            o.force = true;
        else if (a == QLatin1String("--yes") && (puts || extracts))
            o.yes = true;
        else if (a == QLatin1String("--strict") && extracts)
            o.strict = true;
        else if (a == QLatin1String("-o") && extracts) {
            if (!value(o.output))
                return usage(QStringLiteral("-o needs a path"));
        } else if (a == QLatin1String("--to") && puts) {
            if (!value(o.to))
                return usage(QStringLiteral("--to needs a place"));
        } else if (a == QLatin1String("--dir") && (puts || extracts)) {
            if (!value(o.dir))
                return usage(QStringLiteral("--dir needs a path"));
        } else if (a == QLatin1String("--")) {
            // Everything after -- is an operand, so an item file may have a name that begins with
            // a dash. A lone - after it still means standard input for add.
            o.operands += arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1String("--")) || (a.startsWith(QLatin1Char('-')) && a.size() > 1 && verb != QLatin1String("list")))
            return usage(QStringLiteral("unknown option %1").arg(a));
        else
            o.operands << a;
    }
    if (o.vault.isEmpty())
        o.vault = vault::defaultVaultPath();
    if (adds)
        return add(o);
    if (verb == QLatin1String("list"))
        return list(o);
    if (extracts)
        return extract(o, programDir);
    if (puts)
        return put(o, programDir);
    if (verb == QLatin1String("remove"))
        return remove(o);
    // Options are sorted before the verb is judged, so an unknown verb with an option that needs a
    // known one is reported for the option.
    return usage(verb.isEmpty() ? QStringLiteral("vault needs add, list, extract, put or remove")
                                : QStringLiteral("unknown vault command %1").arg(verb));
}

} // namespace vandrel::cli
