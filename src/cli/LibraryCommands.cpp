/*
 * Searches the items of saves, stashes and the vault, and tells which unique items of a game have
 * been found. Both commands take the same path: parse reads the command line, found opens the
 * library, scans the folders and searches, and runLibrary or runGrail prints the result as text or
 * as JSON, one object a line. An exit status is passed by reference along that path. No result
 * means stop and return it; a result with a failed status means print what there is and still
 * report the failure at the end.
 */
#include "cli/LibraryCommands.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/VaultCommands.h"
#include "cli/Voice.h"
#include "library/Grail.h"
#include "library/Library.h"
#include "library/Twins.h"
#include "library/LibraryFolders.h"
#include "vault/RecordSum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vandrel::cli {

namespace {

const char LibraryUsage[] =
    "usage: vandrel-item library [--folder DIR]... [--vault FILE] [--json] [QUERY...]\n"
    "       vandrel-item grail [--game diablo|hellfire] [--found|--missing] [--folder DIR]... [--vault FILE] [--json]\n"
    "\n"
    "  library  every item of every save and stash in the library's folders, and of\n"
    "           the vault, that matches QUERY (as for vault list), with where it is:\n"
    "           single_0.sv:inventory/3, stash.sv:stash/7, vault:12\n"
    "  grail    every unique item of the game (diablo by default), found (with where)\n"
    "           or missing, and last how many were found; one the library saw once\n"
    "           stays found, with where and when it was last seen (--found, --missing:\n"
    "           only those)\n"
    "  the folders: the port's ($XDG_DATA_HOME/diasurgical/devilution and its Flatpak\n"
    "  folder), the game data folder and those added in the settings ([Library]\n"
    "  Folders), and each --folder DIR; saves are only read, and what was read is kept\n"
    "  in the vault's file, so a save that has not changed is not read again\n"
    "  --vault  the vault to use (default: $XDG_DATA_HOME/Vandrel/vault.sqlite)\n"
    "  --json   library: the objects of vault list, with \"where\"; grail: one object\n"
    "           per unique item: name, base, found, where\n"
    "  exit status: 0 done, 1 a save, a folder or the vault could not be read,\n"
    "               2 a wrong command line or search\n";

int usage(const QString& problem)
{
    return refuseWithUsage(problem, LibraryUsage);
}

// Serves both commands. For library, game and shown keep their defaults, since parse accepts the
// options that set them only for grail; for grail, operands stays empty.
struct Options {
    QStringList folders;
    QString vault;
    QString game = QStringLiteral("diablo");
    bool json = false;
    library::GrailShown shown = library::GrailShown::All;
    QStringList operands;
};

// Gives nothing after a wrong command line, with the problem already printed and status set;
// otherwise status is left alone. grail decides what is accepted: --game, --found and --missing
// only with it, search words and -- only without it.
std::optional<Options> parse(const QStringList& arguments, bool grail, int& status)
{
    Options o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Moves i onto the value, so the loop goes on behind it. An empty value is refused like a
        // missing one, which lets an empty o.vault at the end mean that --vault was not given. a
        // was bound before i moved, so the message still names the option.
        auto value = [&](QString& into, const char* what) {
            if (++i >= arguments.size() || arguments[i].isEmpty()) {
                status = usage(QStringLiteral("%1 needs %2").arg(a, QLatin1String(what)));
                return false;
            }
            into = arguments[i];
            return true;
        };
        QString folder;
        if (a == QLatin1String("--folder")) {
            if (!value(folder, "a folder"))
                return std::nullopt;
            o.folders << folder;
        } else if (a == QLatin1String("--vault")) {
            if (!value(o.vault, "a file"))
                return std::nullopt;
        } else if (a == QLatin1String("--game") && grail) {
            if (!value(o.game, "diablo or hellfire"))
                return std::nullopt;
            // Lowercased before the comparison, so Hellfire is accepted too. runGrail compares
            // this form again and builds a search word from it.
            o.game = o.game.toLower();
            if (o.game != QLatin1String("diablo") && o.game != QLatin1String("hellfire")) {
                status = usage(QStringLiteral("--game is diablo or hellfire, not %1").arg(o.game));
                return std::nullopt;
            }
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (grail && (a == QLatin1String("--found") || a == QLatin1String("--missing"))) {
            const auto shown = a == QLatin1String("--found") ? library::GrailShown::Found : library::GrailShown::Missing;
            // The same option twice is accepted. The two different ones are refused in either
            // order, because the first has already moved shown away from All.
            if (o.shown != library::GrailShown::All && o.shown != shown) {
                status = usage(QStringLiteral("--found and --missing leave nothing to list together"));
                return std::nullopt;
            }
            o.shown = shown;
        } else if (a == QLatin1String("--") && !grail) {
            o.operands += arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1String("--")) || grail) {
            // For library only a double dash makes an unknown option, so -ring gets past this
            // branch and becomes a search word. For grail whatever arrives here is wrong, and only
            // the wording differs: sword gives "grail takes no sword", -x gives "unknown option
            // -x".
            status = usage(grail && !a.startsWith(QLatin1Char('-')) ? QStringLiteral("grail takes no %1").arg(a)
                                                                      : QStringLiteral("unknown option %1").arg(a));
            return std::nullopt;
        } else {
            o.operands << a; // -word excludes a word
        }
    }
    if (o.vault.isEmpty())
        o.vault = vault::defaultVaultPath();
    return o;
}

// Every item the query finds, each unreadable save and missing folder given
// said once on the way; the status says whether anything could not be read.
// What a search found, and where the twins of each are when it asks for
// dupe or copy.
struct Found {
    std::vector<library::LibraryItem> items;
    // When present it must hold one entry for each item, at the same index, because runLibrary
    // reads both lists with one counter.
    std::optional<std::vector<QStringList>> twins;
    // Stays empty unless found was given seenOfHellfire.
    std::vector<library::SeenUnique> seen; // of the game asked for
};

// Keeps two kinds of trouble apart. A vault that does not open, a query that does not parse or a
// search that fails ends it with nothing; a missing folder or an unreadable save sets the status
// to ExitFailed and the search goes on. seenOfHellfire says two things: whether the uniques seen
// before are wanted at all, and if so of which game.
std::optional<Found> found(const Options& o, const QStringList& words, int& status, std::optional<bool> seenOfHellfire = {})
{
    auto opened = library::Library::open(o.vault);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(o.vault, *why);
        status = ExitFailed;
        return std::nullopt;
    }
    library::Library& library = std::get<library::Library>(opened);
    // The vault's kept searches are known once it is open.
    const auto query = library.vault().parse(words);
    // A query that cannot be parsed is a mistake of the command line, not an unreadable file,
    // hence the other status. It is found out before the scan, so a mistyped search costs no
    // reading of saves.
    if (const QString* why = std::get_if<QString>(&query)) {
        complain(*why);
        status = ExitUsage;
        return std::nullopt;
    }
    const auto folders = library::libraryFolders(library::currentFolderPlaces(o.folders));
    // Only folders of the kind Given are complained about when they do not exist; a folder of
    // another kind may be absent and is passed over without a word here.
    for (const library::LibraryFolder& folder : folders)
        if (folder.kind == library::FolderKind::Given && !folder.exists) {
            complain(folder.path, QStringLiteral("no such folder"));
            status = ExitFailed;
        }
    // The scan comes ahead of both searches, so that they work on the saves as this run has read
    // them.
    const library::ScanReport report = library.scan(folders);
    for (const library::Unreadable& save : report.unreadable) {
        complain(save.path, save.why);
        status = ExitFailed;
    }
    // Failing to keep what was read is said but leaves the status alone, unlike an unreadable
    // save: the search below still runs.
    if (report.failure)
        complain(o.vault, QStringLiteral("what was read could not be kept: %1").arg(*report.failure));
    // Holds a value only when the query asks for twins. The first search is told so, and the
    // second, wider search below is made only then.
    const auto kind = library::twinsAskedFor(std::get<vault::SearchQuery>(query));
    auto items = library.search(std::get<vault::SearchQuery>(query), kind.has_value());
    if (const QString* why = std::get_if<QString>(&items)) {
        complain(o.vault, *why);
        status = ExitFailed;
        return std::nullopt;
    }
    // The list is moved out of the variant, so items must not be read after this.
    Found result{std::get<std::vector<library::LibraryItem>>(std::move(items)), std::nullopt, {}};
    // Tests whether a game was given, not which one: false, for Diablo, enters the block as well,
    // and only the dereference looks at the value.
    if (seenOfHellfire) {
        auto seen = library.seenUniques(*seenOfHellfire);
        if (const QString* why = std::get_if<QString>(&seen)) {
            complain(o.vault, *why);
            status = ExitFailed;
            return std::nullopt;
        }
        result.seen = std::get<std::vector<library::SeenUnique>>(std::move(seen));
    }
    if (kind) {
        // A twin need not match the words the user gave, so the found items are compared with
        // those of an empty query and not just with each other.
        const auto every = library.search(vault::SearchQuery{}, true);
        if (const QString* why = std::get_if<QString>(&every)) {
            complain(o.vault, *why);
            status = ExitFailed;
            return std::nullopt;
        }
        result.twins = library::twinsOf(result.items, std::get<std::vector<library::LibraryItem>>(every), *kind);
    }
    return result;
}

// Any number other than 1 and 2, an unexpected one included, is shown as normal.
QString qualityWord(int quality)
{
    return quality == 1 ? QStringLiteral("magic") : quality == 2 ? QStringLiteral("unique") : QStringLiteral("normal");
}

} // namespace

// Prints the items in the order the search gave them. A save that could not be read does not hold
// the list back; it only shows in the status returned at the end.
int runLibrary(const QStringList& arguments)
{
    int status = ExitOk;
    const auto o = parse(arguments, false, status);
    if (!o)
        return status;
    // Words that are wrong in themselves are refused here, before the vault is opened. found
    // parses them again, then with the vault's kept searches at hand.
    if (const auto why = vault::mistakeIn(o->operands)) {
        complain(*why);
        return ExitUsage;
    }
    const auto result = found(*o, o->operands, status);
    if (!result)
        return status;
    for (std::size_t i = 0; i < result->items.size(); ++i) {
        // Within this loop found is the item and hides the function of that name.
        const library::LibraryItem& found = result->items[i];
        const vault::StoredItem& item = found.item;
        // Null means the search did not ask for twins. An empty list is something else: it still
        // prints the twins part of the line, or an empty array in JSON.
        const QStringList* twins = result->twins ? &(*result->twins)[i] : nullptr;
        if (o->json) {
            QJsonObject object = vaultItemJson(item);
            if (found.source == library::LibraryItem::Source::Save) {
                // A save's item has no id or date of the vault's.
                object.insert(QStringLiteral("id"), QJsonValue());
                object.insert(QStringLiteral("added"), QJsonValue());
            }
            object.insert(QStringLiteral("where"), found.where);
            if (twins)
                object.insert(QStringLiteral("twins"), QJsonArray::fromStringList(*twins));
            outJson(object);
            continue;
        }
        // Each optional part brings its own two leading spaces, so one that is absent leaves no
        // gap in the line.
        const QString hero = item.hero.isEmpty() || found.source == library::LibraryItem::Source::Vault
            ? QString()
            : QStringLiteral("  %1").arg(item.hero);
        const QString also = twins ? QStringLiteral("  twins: %1").arg(twins->join(QStringLiteral(", "))) : QString();
        const QString damaged = item.damaged ? QStringLiteral("  (%1)").arg(QLatin1String(vault::DamagedItemText)) : QString();
        // All texts go into one arg call, which fills the places in a single pass. In a chain of
        // calls a %1 inside an item's name or a path would be taken for a place to fill.
        out(QStringLiteral("%1  %2  (%3, %4)%5%6%7\n")
                .arg(found.where, item.facts.name, item.origin.hellfire ? QStringLiteral("hellfire") : QStringLiteral("diablo"),
                     qualityWord(item.facts.quality), hero, also, damaged));
    }
    return status;
}

// Runs the search of library with fixed words, for Hellfire unique and game:hellfire, and also
// asks for the uniques seen before, so that one no save holds any more can still count as found.
int runGrail(const QStringList& arguments)
{
    int status = ExitOk;
    const auto o = parse(arguments, true, status);
    if (!o)
        return status;
    // Only the uniques are needed: the search does the sorting out.
    const bool hellfire = o->game == QLatin1String("hellfire");
    const auto items = found(*o, {QStringLiteral("unique"), QStringLiteral("game:%1").arg(o->game)}, status, hellfire);
    if (!items)
        return status;
    // Covers the whole game; only the loop narrows it down. The last line therefore counts against
    // all entries: with 3 of 10 found, --missing lists the other 7 and still ends with "3 of 10
    // found".
    const auto all = library::grail(hellfire ? Game::Hellfire : Game::Diablo, items->items, items->seen);
    for (const library::GrailEntry& entry : library::grailShown(all, o->shown)) {
        // Found, but in no place now. In JSON this shows as found true with an empty where, and
        // last_seen and last_where tell the rest.
        const bool gone = entry.found() && entry.where.isEmpty();
        if (o->json) {
            outJson({{"name", entry.name}, {"base", entry.base}, {"found", entry.found()}, {"where", QJsonArray::fromStringList(entry.where)},
                     {"last_seen", entry.lastSeen.isEmpty() ? QJsonValue() : QJsonValue(entry.lastSeen)},
                     {"last_where", entry.lastWhere.isEmpty() ? QJsonValue() : QJsonValue(entry.lastWhere)}});
            continue;
        }
        // One that has left every save says where and when it was last.
        const QString where = gone ? QStringLiteral("  last seen %1, %2").arg(entry.lastWhere, entry.lastSeen)
            : entry.found()        ? QStringLiteral("  ") + entry.where.join(QStringLiteral(", "))
                                   : QString();
        // The two spaces after found bring it to the width of missing, which keeps the names in
        // one column.
        out(QStringLiteral("%1  %2 (%3)%4\n").arg(entry.found() ? QStringLiteral("found  ") : QStringLiteral("missing"), entry.name, entry.base, where));
    }
    const auto& entries = all;
    // The count is left out with --json, where each line has to be an object of the same kind.
    if (!o->json)
        out(QStringLiteral("%1 of %2 found\n").arg(library::foundCount(entries)).arg(entries.size()));
    return status;
}

} // namespace vandrel::cli
