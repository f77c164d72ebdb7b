/*
 * Builds the list of a game's unique items from the generator's tables and marks which of them the
 * player has or once had. grail() first makes an entry for each row of the table, then matches the
 * listed items and the remembered finds to those entries by name. grailShown() and foundCount()
 * work on the finished list and both rely on GrailEntry::found().
 */
#include "library/Grail.h"

#include "generate/Rules.h"
#include "generate/Tables.h"

#include <QHash>

#include <algorithm>

namespace vandrel::library {

namespace {

QString nameOf(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

std::vector<GrailEntry> grail(Game game, const std::vector<LibraryItem>& items, const std::vector<SeenUnique>& seen)
{
    const generate::Tables& tables = generate::tablesFor(generate::Rules(game, generate::Engine::Port));
    std::vector<GrailEntry> entries;
    QHash<QString, std::size_t> byName;
    for (const generate::Unique& unique : tables.uniques) {
        GrailEntry entry;
        entry.name = nameOf(unique.name);
        // The unique's own picture where the game gives it one, else its base's.
        for (const generate::BaseItem& base : tables.bases)
            if (base.uniqueBase == unique.uniqueBase && !base.name.empty()) {
                // The first named base with the same uniqueBase wins; its cursor stands unless the
                // unique has one of its own.
                entry.base = nameOf(base.name);
                entry.cursor = base.cursor;
                break;
            }
        if (unique.cursor >= 0)
            entry.cursor = unique.cursor;
        // The index is read before the push, so it is the place the entry is about to take.
        byName.insert(entry.name, entries.size());
        entries.push_back(std::move(entry));
    }
    const bool hellfire = game == Game::Hellfire;
    for (const LibraryItem& item : items) {
        const vault::ItemFacts& f = item.item.facts;
        if (f.quality != 2 || item.item.origin.hellfire != hellfire)
            continue;
        const auto it = byName.constFind(f.unique);
        if (it != byName.cend())
            entries[*it].where << item.where;
    }
    for (const SeenUnique& unique : seen)
        if (const auto it = byName.constFind(unique.name); it != byName.cend()) {
            entries[*it].lastSeen = unique.lastSeen;
            entries[*it].lastWhere = unique.lastWhere;
        }
    return entries;
}

std::vector<GrailEntry> grailShown(std::vector<GrailEntry> entries, GrailShown shown)
{
    // For Missing the comparison is with false, so the entries that are found are the ones erased.
    if (shown != GrailShown::All)
        std::erase_if(entries, [&](const GrailEntry& e) { return e.found() != (shown == GrailShown::Found); });
    return entries;
}

int foundCount(const std::vector<GrailEntry>& entries)
{
    return int(std::count_if(entries.begin(), entries.end(), [](const GrailEntry& e) { return e.found(); }));
}

} // namespace vandrel::library
