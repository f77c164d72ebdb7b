/*
 * Keeps searches under names in the vault's searches table and expands them when a search is
 * parsed. The parser knows nothing of the table: it asks a lookup function for the query behind a
 * name, and gets nothing for an unknown one. Keeping a search runs the same parser first, so that
 * what is stored has already been read once. Names are matched without regard to case.
 */
#include "vault/Vault.h"

#include <QDateTime>

namespace vandrel::vault {

std::variant<std::vector<KeptSearch>, QString> Vault::keptSearches() const
{
    std::vector<KeptSearch> searches;
    if (!m_db)
        return searches;
    auto prepared = m_db->prepare("SELECT name, query, kept FROM searches ORDER BY name COLLATE NOCASE");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    for (;;) {
        const auto row = s.step();
        if (!row)
            return *failure(m_db->error());
        // A step gives nothing on failure, false after the last row and true for a row.
        if (!*row)
            break;
        searches.push_back({s.text(0), s.text(1), s.text(2)});
    }
    return searches;
}

std::variant<SearchQuery, QString> Vault::parse(const QString& text) const
{
    // Read only when the search names one: most searches do not.
    std::optional<std::vector<KeptSearch>> kept;
    // The lookup can only answer "no such name", so a failed read is noted here and reported after
    // parsing in place of the parser's own result.
    std::optional<QString> failed;
    const KeptSearches lookup = [&](const QString& name) -> std::optional<QString> {
        if (!kept) {
            auto read = keptSearches();
            if (const QString* why = std::get_if<QString>(&read))
                failed = *why;
            // After a failure the list is set but empty, so that further names do not read the
            // table again.
            kept = std::get_if<std::vector<KeptSearch>>(&read) ? std::get<std::vector<KeptSearch>>(std::move(read)) : std::vector<KeptSearch>{};
        }
        for (const KeptSearch& search : *kept)
            if (search.name.compare(name, Qt::CaseInsensitive) == 0)
                return search.query;
        return std::nullopt;
    };
    auto query = parseSearch(text, lookup);
    if (failed)
        return *failed;
    return query;
}

std::variant<bool, QString> Vault::keepSearch(const QString& name, const QString& query)
{
    if (!isKeptSearchName(name))
        return QStringLiteral("%1 cannot name a kept search: a letter, then letters, digits, _ or -, at most 40").arg(name);
    if (!m_db)
        return QStringLiteral("the vault is open for reading only");
    auto kept = keptSearches();
    if (const QString* why = std::get_if<QString>(&kept))
        return *why;
    const auto& searches = std::get<std::vector<KeptSearch>>(kept);
    // Read as it will be used, with this search among the others, so that
    // one that would use itself is refused now rather than at every use.
    const KeptSearches lookup = [&](const QString& wanted) -> std::optional<QString> {
        // The new query goes before any stored one of the same name, so that a replacement is
        // judged by its new text.
        if (wanted.compare(name, Qt::CaseInsensitive) == 0)
            return query;
        for (const KeptSearch& search : searches)
            if (search.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return search.query;
        return std::nullopt;
    };
    const auto parsed = parseSearch(u'@' + name, lookup);
    // The error is about the query just typed, so its own name is cut off the front: for "rich",
    // "@rich: " is 4 + 3 characters. An error that starts with another name keeps it.
    if (const QString* why = std::get_if<QString>(&parsed))
        return why->startsWith(u'@' + name + u':', Qt::CaseInsensitive) ? why->mid(name.size() + 3) : *why;
    bool replaced = false;
    for (const KeptSearch& search : searches)
        replaced = replaced || search.name.compare(name, Qt::CaseInsensitive) == 0;
    // The name column ignores case, so keeping "Rich" over "rich" replaces that row and takes the
    // new spelling.
    auto prepared = m_db->prepare("INSERT INTO searches (name, query, kept) VALUES (?, ?, ?) "
                                  "ON CONFLICT (name) DO UPDATE SET name = excluded.name, query = excluded.query, kept = excluded.kept");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bindAll({name, query, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    if (!s.step())
        return *failure(m_db->error());
    return replaced;
}

std::variant<bool, QString> Vault::forgetSearch(const QString& name)
{
    if (!m_db)
        return false;
    auto prepared = m_db->prepare("DELETE FROM searches WHERE name = ?");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, name);
    if (!s.step())
        return *failure(m_db->error());
    // False means that no search had the name, which is not an error.
    return m_db->changes() > 0;
}

} // namespace vandrel::vault
