/*
 * Looks keys up in the fixed SearchKeys table by a plain scan, and lists them for error messages
 * and for the number columns.
 */
#include "vault/SearchKeys.h"

#include <QStringList>

namespace vandrel::vault {

// The pointer leads into the constant table, so it stays valid and nobody frees it; null means no
// key has both that name and that kind.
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
    std::array<const SearchKey*, NumberKeyCount> keys{};
    std::size_t n = 0;
    // NumberKeyCount must equal the table's count of number keys, now 22: a smaller one drops the
    // last keys, a larger one leaves null pointers at the end.
    for (const SearchKey& key : SearchKeys)
        if (key.kind == KeyKind::Number && n < keys.size())
            keys[n++] = &key;
    return keys;
}

} // namespace vandrel::vault
