/*
 * Lists the names a wish can still take by trying every named table row in a full wish and keeping
 * those that wishFromNames accepts. The choices made so far are passed along with each trial, so a
 * list must be asked for again when one of them changes.
 */
#include "generate/WishChoices.h"

#include "generate/Tables.h"

#include <algorithm>

namespace vandrel::generate {

namespace {

// Each name of the rows once, kept when the wish it completes can be made.
template <class Row, class NameOf, class Possible>
std::vector<std::string> namesWhere(const std::vector<Row>& rows, NameOf nameOf, Possible possible)
{
    std::vector<std::string> names;
    for (const Row& row : rows) {
        const std::string name(nameOf(row));
        // Skips unused table slots, and names already kept, since several rows can share one name.
        // A refused name is not remembered, so its next row is tried again.
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end())
            continue;
        if (possible(name))
            names.push_back(name);
    }
    return names;
}

} // namespace

std::vector<std::string> WishChoices::bases() const
{
    return namesWhere(tablesFor(rules).bases, [](const BaseItem& b) { return b.name; }, [&](const std::string& name) {
        return std::holds_alternative<Wish>(wishFromNames(rules, source, level, name, {}, {}, {}, false));
    });
}

std::vector<std::string> WishChoices::prefixes(std::string_view base, std::string_view suffix) const
{
    return namesWhere(tablesFor(rules).prefixes, [](const Affix& a) { return a.name; }, [&](const std::string& name) {
        return std::holds_alternative<Wish>(wishFromNames(rules, source, level, base, name, suffix, {}, false));
    });
}

std::vector<std::string> WishChoices::suffixes(std::string_view base, std::string_view prefix) const
{
    // The name is tried in the same printed form that is returned, so a chosen entry can be passed
    // straight back as the suffix.
    return namesWhere(tablesFor(rules).suffixes, [](const Affix& a) { return "of " + std::string(a.name); },
                      [&](const std::string& name) {
                          return std::holds_alternative<Wish>(
                              wishFromNames(rules, source, level, base, prefix, name, {}, false));
                      });
}

std::vector<std::string> WishChoices::uniques(std::string_view base) const
{
    return namesWhere(tablesFor(rules).uniques, [](const Unique& u) { return u.name; }, [&](const std::string& name) {
        return std::holds_alternative<Wish>(wishFromNames(rules, source, level, base, {}, {}, name, false));
    });
}

} // namespace vandrel::generate
