/*
 * Keeps the whole library in memory and narrows it to a sorted list of indexes. A search yields
 * keys, m_byKey turns them into positions in m_items, and m_shown and m_twins hold the result row
 * by row. reload must have run before a search can show anything.
 */
#include "library/LiveFilter.h"

#include "library/Twins.h"

#include <QSet>

#include <algorithm>

namespace vandrel::library {

std::optional<QString> LiveFilter::reload()
{
    auto all = m_library.search(vault::SearchQuery{}, true);
    if (const QString* why = std::get_if<QString>(&all))
        return *why;
    m_items = std::get<std::vector<LibraryItem>>(std::move(all));
    m_byKey.clear();
    m_byKey.reserve(qsizetype(m_items.size()));
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_byKey.insert(m_items[i].key(), int(i));
    return apply();
}

// Items and files are counted apart: three items in one hero's save add 3 to onHeroes but 1 to
// heroes.
LiveFilter::Counts LiveFilter::counts() const
{
    Counts c;
    QSet<QString> heroes, stashes;
    for (const int i : m_shown) {
        const LibraryItem& item = m_items[std::size_t(i)];
        ++c.items;
        if (item.source == LibraryItem::Source::Vault) {
            ++c.inVault;
        } else if (item.item.hero.isEmpty()) { // a stash has no hero
            ++c.inStashes;
            stashes.insert(item.item.file);
        } else {
            ++c.onHeroes;
            heroes.insert(item.item.file);
        }
    }
    c.heroes = int(heroes.size());
    c.stashes = int(stashes.size());
    return c;
}

std::optional<QString> LiveFilter::setSearch(const QString& text)
{
    m_text = text;
    return apply();
}

std::optional<QString> LiveFilter::apply()
{
    // Both steps that can fail come before m_shown is cleared, so an error leaves the earlier
    // result standing.
    const auto query = m_library.vault().parse(m_text);
    if (const QString* why = std::get_if<QString>(&query))
        return *why;
    const auto keys = m_library.matchingKeys(std::get<vault::SearchQuery>(query));
    if (const QString* why = std::get_if<QString>(&keys))
        return *why;
    m_shown.clear();
    // A key without an entry belongs to an item that the last reload did not read, and is passed
    // over.
    for (const qint64 key : std::get<std::vector<qint64>>(keys))
        if (const auto it = m_byKey.constFind(key); it != m_byKey.cend())
            m_shown.push_back(*it);
    // Ascending indexes restore the order of items(), whatever order the keys came in.
    std::sort(m_shown.begin(), m_shown.end());
    m_twins.clear();
    if (const auto kind = twinsAskedFor(std::get<vault::SearchQuery>(query))) {
        std::vector<LibraryItem> shown;
        shown.reserve(m_shown.size());
        for (const int i : m_shown)
            shown.push_back(m_items[std::size_t(i)]);
        // Searched among all items, so a twin that the filter hides is still named.
        m_twins = twinsOf(shown, m_items, *kind);
    }
    return std::nullopt;
}

} // namespace vandrel::library
