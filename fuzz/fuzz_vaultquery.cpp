// The vault's search language from a stranger: any text is either refused
// with one line, or searched over a vault holding the example items without
// SQLite ever failing, every value of the search bound to a parameter.
// A few kept searches, one of them in a loop, stand for @a, @b, @c and @d.

#include "FuzzSupport.h"

#include "vault/SearchQuery.h"
#include "vault/SearchSql.h"
#include "vault/Vault.h"

#include <QDir>
#include <QFile>

namespace {

using namespace vandrel::vault;

// The vault is a function-local static, so the lambda runs on the first call alone and later
// inputs search the same filled vault. A failed open, read or add aborts at once, so no search
// runs over a half-filled vault.
Vault& exampleVault()
{
    static Vault vault = [] {
        auto opened = Vault::open(vandrel::fuzz::scratch().filePath(QStringLiteral("vault.sqlite")), Vault::Access::Change);
        if (!std::holds_alternative<Vault>(opened))
            std::abort();
        Vault v = std::get<Vault>(std::move(opened));
        std::vector<NewItem> items;
        const QDir examples(QStringLiteral(VANDREL_SOURCE_DIR "/examples"));
        for (const QString& name : examples.entryList(QDir::Files)) {
            QFile file(examples.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            const QByteArray bytes = file.readAll();
            NewItem item;
            item.origin.hellfire = name.endsWith(QLatin1String(".hif"));
            // The record's offset follows the file's ending, which is matched case-sensitively. An
            // .itm file gives bytes 32 to 399 (368 of them), a .hif file bytes 28 to 399 (372),
            // and a name with none of the three endings is read from byte 0.
            const int start = name.endsWith(QLatin1String(".itm")) ? 32 : item.origin.hellfire ? 28 : name.endsWith(QLatin1String(".mif")) ? 26 : 0;
            item.record = bytes.mid(start, item.origin.hellfire ? 372 : 368);
            item.file = file.fileName();
            item.hero = QStringLiteral("Aldric");
            item.slot = QStringLiteral("inventory/0");
            items.push_back(item);
        }
        if (!std::holds_alternative<std::vector<qint64>>(v.add(items)))
            std::abort();
        return v;
    }();
    return vault;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const KeptSearches kept = [](const QString& name) -> std::optional<QString> {
        static const QString searches[] = {QStringLiteral("sword | (ring -@b)"), QStringLiteral("dupe | copy | -(magic dam>3)"),
                                           QStringLiteral("@d"), QStringLiteral("(@c) | @a")};
        if (name.size() == 1 && name[0] >= u'a' && name[0] <= u'd')
            return searches[name[0].unicode() - u'a'];
        return std::nullopt;
    };
    const auto parsed = parseSearch(text, kept);
    if (const QString* why = std::get_if<QString>(&parsed)) {
        FUZZ_CHECK(!why->isEmpty() && !why->contains(QLatin1Char('\n')));
        return 0;
    }
    const SearchQuery& query = std::get<SearchQuery>(parsed);
    // The statement's text is ours alone: one parameter for each value.
    const SqlCondition condition = searchCondition(query, VaultItemSource);
    FUZZ_CHECK(condition.where.count(QLatin1Char('?')) == qsizetype(condition.values.size()));
    for (const QChar c : condition.where)
        FUZZ_CHECK(c.unicode() < 128);
    const auto found = exampleVault().search(query);
    if (const QString* why = std::get_if<QString>(&found)) {
        std::fprintf(stderr, "the search failed: %s\n", qPrintable(*why));
        std::abort();
    }
    FUZZ_CHECK(std::get<std::vector<StoredItem>>(found).size() <= 4);
    return 0;
}
