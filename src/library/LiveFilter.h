#pragma once

#include "library/Library.h"

#include <QHash>
#include <QString>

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

private:
    std::optional<QString> apply();

    const Library& m_library;
    std::vector<LibraryItem> m_items;
    QHash<qint64, int> m_byKey;
    std::vector<int> m_shown;
    QString m_text;
};

} // namespace vandrel::library
