/*
 * Keeps a lasting memory of the unique items the library has listed, in the table grail_seen.
 * rememberUniques() searches for what is listed now and writes it under game and name in one
 * transaction; seenUniques() reads back the rows of one game. A scan has to fill the list of seen
 * saves before the saves' uniques can be remembered.
 */
#include "library/Library.h"

#include <QDateTime>

namespace vandrel::library {

namespace sql = vault::sql;

std::optional<QString> Library::rememberUniques()
{
    const auto query = vault::parseSearch(QStringLiteral("unique"));
    const auto listed = search(std::get<vault::SearchQuery>(query));
    if (const QString* why = std::get_if<QString>(&listed))
        return *why;
    const auto& items = std::get<std::vector<LibraryItem>>(listed);
    if (items.empty())
        return std::nullopt;
    const sql::Connection& db = this->db();
    // A new row gets the same time as first and last seen; a later find moves only last_seen and
    // last_where. Of several copies in one run the last listed wins, so a vault copy wins over one
    // in a save.
    auto prepared = db.prepare("INSERT INTO grail_seen (hellfire, unique_name, first_seen, last_seen, last_where) VALUES (?, ?, ?, ?, ?) "
                               "ON CONFLICT (hellfire, unique_name) DO UPDATE SET last_seen = excluded.last_seen, last_where = excluded.last_where");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    sql::Statement& s = std::get<sql::Statement>(prepared);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (const auto why = db.execute("BEGIN IMMEDIATE"))
        return why;
    for (const LibraryItem& item : items) {
        // A unique the tables do not name (a damaged record) is nobody's find.
        if (item.item.facts.unique.isEmpty())
            continue;
        s.reset();
        s.bindAll({qint64(item.item.origin.hellfire), item.item.facts.unique, now, now, item.where});
        if (!s.step()) {
            // The text is copied before the rollback, which would replace the connection's last
            // error.
            const QString why = db.error();
            db.execute("ROLLBACK");
            return why;
        }
    }
    return db.execute("COMMIT");
}

std::variant<std::vector<SeenUnique>, QString> Library::seenUniques(bool hellfire) const
{
    std::vector<SeenUnique> seen;
    auto prepared = db().prepare("SELECT unique_name, last_seen, last_where FROM grail_seen WHERE hellfire = ?");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, qint64(hellfire));
    for (;;) {
        const auto row = s.step();
        if (!row)
            return db().error();
        if (!*row)
            break;
        seen.push_back({s.text(0), s.text(1), s.text(2)});
    }
    return seen;
}

} // namespace vandrel::library
