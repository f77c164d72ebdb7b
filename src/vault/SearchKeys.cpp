/*
 * Finds a search key by name and kind in the SearchKeys table, and proposes one when the name is
 * unknown. likelyKey tries the alias words first; after those it walks the table once, weighing
 * keys that begin the name and keys spelled much like it. The key pointers handed out point into
 * that constexpr table, so they stay valid for the whole run and nobody frees them.
 */
#include "vault/SearchKeys.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace vandrel::vault {

const SearchKey* searchKey(QStringView name, KeyKind kind)
{
    for (const SearchKey& key : SearchKeys)
        if (key.kind == kind && name.compare(QLatin1String(key.name.data(), qsizetype(key.name.size())), Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

bool isSearchKey(QStringView name)
{
    return searchKey(name, KeyKind::Text) || searchKey(name, KeyKind::Number) || searchKey(name, KeyKind::Flag);
}

namespace {

// The words the game's own description uses for what a key compares.
struct Alias {
    const char* word;
    const char* key;
};
// The second word has to be a name in SearchKeys. likelyKey looks it up with the kind it was asked
// for, so "name" leads to base for Text, while for Number the alias is passed over.
constexpr Alias Aliases[] = {
    {"strength", "str"},     {"magical", "mag"},        {"dexterity", "dex"},   {"vitality", "vit"},
    {"hit", "tohit"},        {"damage", "dam"},       {"armor", "ac"},        {"armour", "ac"},
    {"armorclass", "ac"},     {"hitpoints", "life"},  {"hp", "life"},
    {"durability", "dur"},   {"charge", "charges"},   {"price", "value"},     {"gold", "value"},
    {"lvl", "level"},        {"ilvl", "level"},       {"name", "base"},       {"affix", "prefix"},
    {"character", "hero"},   {"save", "file"},        {"version", "game"},
};

QLatin1String nameOf(const SearchKey& key)
{
    return QLatin1String(key.name.data(), qsizetype(key.name.size()));
}

// Letters to change, add or take away to make one name the other.
int distance(QStringView a, QStringView b)
{
    // One row of the edit-distance table is enough: row[j] is the cost of turning the letters of a
    // read so far into the first j letters of b. With none read yet that is j additions.
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // The value from the row before, saved because the next line overwrites it and the
            // next column needs it as its diagonal. "manna" against "mana" ends at 1.
            const int above = row[std::size_t(j)];
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

const SearchKey* likelyKey(QStringView name, KeyKind kind)
{
    // A name as long as a sentence is nobody's key.
    if (name.isEmpty() || name.size() > 32)
        return nullptr;
    for (const Alias& alias : Aliases)
        if (name.compare(QLatin1String(alias.word), Qt::CaseInsensitive) == 0
            || (name.endsWith(u's', Qt::CaseInsensitive) && name.chopped(1).compare(QLatin1String(alias.word), Qt::CaseInsensitive) == 0))
            if (const SearchKey* key = searchKey(QString::fromLatin1(alias.key), kind))
                return key;
    const SearchKey* best = nullptr;
    // Only a distance of 1 or 2 counts as close.
    int bestDistance = 3;
    for (const SearchKey& key : SearchKeys) {
        if (key.kind != kind)
            continue;
        // "strength" starts with str, "req" starts reqstr: a key at the
        // start of the name, or the name at the start of a key.
        const QLatin1String keyName = nameOf(key);
        // The first such key in table order wins, so "dammage" gives dam here. Without the length
        // check "ac" would claim "accuracy".
        if (keyName.size() >= 3 && name.startsWith(keyName, Qt::CaseInsensitive))
            return &key;
        const int d = distance(name, QString(keyName));
        // The second test guards short keys: "xy" is 2 away from "ac" and shares nothing with it.
        // On a tie the earlier key stays.
        if (d < bestDistance && d < keyName.size()) {
            best = &key;
            bestDistance = d;
        }
    }
    return best;
}

QString searchKeysLine()
{
    auto names = [](KeyKind kind) {
        QStringList list;
        for (const SearchKey& key : SearchKeys)
            if (key.kind == kind)
                list << QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
        return list.join(QLatin1Char(' '));
    };
    return QStringLiteral("the keys are %1 (key:text); %2 (key OP number, OP one of = != < <= > >=); %3 (flags)")
        .arg(names(KeyKind::Text), names(KeyKind::Number), names(KeyKind::Flag));
}

std::array<const SearchKey*, NumberKeyCount> numberKeys()
{
    // NumberKeyCount has to match the table's number keys: with fewer of them null pointers would
    // remain at the end, with more the surplus would be left out.
    std::array<const SearchKey*, NumberKeyCount> keys{};
    std::size_t n = 0;
    for (const SearchKey& key : SearchKeys)
        if (key.kind == KeyKind::Number && n < keys.size())
            keys[n++] = &key;
    return keys;
}

} // namespace vandrel::vault
