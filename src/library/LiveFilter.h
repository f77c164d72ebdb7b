#pragma once

#include "library/Library.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vandrel::library {

// The library as a list that a search box filters while the player types:
// every item is read once, and each keystroke only asks which of them
// match.  A malformed search leaves the list as it was and says why.
class LiveFilter {
public:
    explicit LiveFilter(const Library& library) : m_library(library) {}

    // Reads every item again, after a scan or a move; the search stays.
    std::optional<QString> reload();

    // Filters by the text as typed; the one line of a malformed search, or
    // of a failed read.
    std::optional<QString> setSearch(const QString& text);

    const std::vector<LibraryItem>& items() const { return m_items; }
    // The items that match, as indexes into items(), in its order.
    const std::vector<int>& shown() const { return m_shown; }

    // How many match, and where they are.
    struct Counts {
        int items = 0;
        int onHeroes = 0, heroes = 0;   // in heroes' saves, and in how many
        int inStashes = 0, stashes = 0; // in stash files, and in how many
        int inVault = 0;
    };
    Counts counts() const;
    // Where the twins of the row'th shown item are, when the search asks
    // for dupe or copy; empty otherwise.
    QStringList twinsOfShown(std::size_t row) const { return row < m_twins.size() ? m_twins[row] : QStringList(); }
    const QString& search() const { return m_text; }

private:
    std::optional<QString> apply();

    const Library& m_library;
    std::vector<LibraryItem> m_items;
    QHash<qint64, int> m_byKey;
    std::vector<int> m_shown;
    std::vector<QStringList> m_twins; // by row of m_shown
    QString m_text;
};

} // namespace vandrel::library
