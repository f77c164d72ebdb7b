/*
 * Maps an item's facts to database columns and back. The names for a statement, the values to bind
 * and the fields read from a row all follow one order: ten fixed columns, then the numbers. A
 * change to one function must be made in the others, in FactColumnCount and in the schema's
 * tables.
 */
#include "vault/FactColumns.h"

#include <QStringList>

namespace vandrel::vault {

QString factColumns(const char* prefix)
{
    QStringList columns;
    for (const char* column : {"name", "stored_name", "identified_name", "base", "quality", "prefix", "suffix", "unique_name",
                               "identified", "genuine"})
        columns << QLatin1String(prefix) + QLatin1String(column);
    // Number columns are quoted after the prefix: with "t.", a column str becomes t."str".
    for (const SearchKey* key : numberKeys())
        columns << QStringLiteral("%1\"%2\"").arg(QLatin1String(prefix), QLatin1String(key->column.data(), qsizetype(key->column.size())));
    return columns.join(QStringLiteral(", "));
}

void appendFactValues(std::vector<sql::Value>& values, const ItemFacts& f)
{
    for (sql::Value v : {sql::Value(f.name), sql::Value(f.storedName), sql::Value(f.identifiedName), sql::Value(f.base),
                         sql::Value(qint64(f.quality)), sql::Value(f.prefix), sql::Value(f.suffix), sql::Value(f.unique),
                         sql::Value(qint64(f.identified)), f.genuine ? sql::Value(qint64(*f.genuine)) : sql::Value()})
        values.push_back(std::move(v));
    for (const qint64 n : f.numbers)
        values.emplace_back(n);
}

void readFacts(const sql::Statement& s, int& c, ItemFacts& f)
{
    f.name = s.text(c++);
    f.storedName = s.text(c++);
    f.identifiedName = s.text(c++);
    f.base = s.text(c++);
    f.quality = int(s.integer(c++));
    f.prefix = s.text(c++);
    f.suffix = s.text(c++);
    f.unique = s.text(c++);
    f.identified = s.integer(c++) != 0;
    // A missing value leaves `genuine` untouched, so a fresh ItemFacts keeps it as none.
    if (const auto genuine = s.optionalInteger(c++))
        f.genuine = *genuine != 0;
    for (qint64& n : f.numbers)
        n = s.integer(c++);
}

} // namespace vandrel::vault
