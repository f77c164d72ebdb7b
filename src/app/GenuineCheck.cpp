#include "app/GenuineCheck.h"

#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "generate/Compare.h"
#include "itemfile/RecordCodec.h"
#include "saves/SavedGame.h"

#include <QDateTime>
#include <QFileInfo>

namespace vandrel::app {

namespace {

// The description compares the item after every edit: the save behind it is
// read again only when it is another save, or has changed on disk.
std::optional<SaveRules> rulesOfSave(const QString& path)
{
    struct Seen {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::optional<SaveRules> rules;
    };
    static Seen seen; // the editor's thread only
    const QFileInfo info(path);
    if (path != seen.path || info.lastModified() != seen.modified || info.size() != seen.size) {
        const auto opened = saves::openSave(path);
        const auto* contents = std::get_if<saves::SaveContents>(&opened);
        seen = {path, info.lastModified(), info.size(),
                contents ? std::optional(saveRulesOf(*contents)) : std::nullopt};
    }
    return seen.rules;
}

// A vault item keeps the rules of the save it was taken from; what the vault
// keeps of an item never changes, so one lookup per item is enough.
std::optional<SaveRules> rulesOfVaultItem(const QString& name)
{
    struct Seen {
        QString vault, name;
        std::optional<SaveRules> rules;
    };
    static Seen seen; // the editor's thread only
    const QString vault = vaultPathInUse();
    if (name != seen.name || vault != seen.vault) {
        const auto kept = vaultRecordOf(name);
        const auto* record = kept ? std::get_if<VaultRecord>(&*kept) : nullptr;
        seen = {vault, name, record ? std::optional(record->rules) : std::nullopt};
    }
    return seen.rules;
}

} // namespace

RulesInUse rulesInUse(const Editor& ed, const RulesChoice& chosen)
{
    const Game game = ed.s.ItemGame;
    if (const auto reference = saveReferenceOf(ed.s.CurrentFileName))
        if (const auto save = rulesOfSave(reference->save))
            return {rulesFor(game, RulesChoice{chosen.engine}, save), true};
    if (isVaultItemName(ed.s.CurrentFileName))
        return {rulesFor(game, chosen, rulesOfVaultItem(ed.s.CurrentFileName)), false};
    return {rulesFor(game, chosen), false};
}

QStringList genuineLines(Editor& ed, const RulesChoice& chosen)
{
    return genuineLinesUnder(ed, rulesInUse(ed, chosen).rules);
}

QStringList genuineLinesUnder(Editor& ed, const generate::Rules& rules)
{
    const auto encoded = itemfile::encodeRecord(ed, ed.s.ItemGame == Game::Hellfire);
    if (const auto* error = std::get_if<itemfile::EncodeError>(&encoded))
        return {QStringLiteral("Not compared with the game's item: %1").arg(error->description)};
    const QByteArray& record = std::get<QByteArray>(encoded);
    const generate::Verdict verdict = generate::verifyRecord(
        {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, rules);
    QStringList lines{QString::fromStdString(verdict.summary())};
    for (const generate::Difference& d : verdict.differences)
        lines << QString::fromStdString(d.sentence());
    return lines;
}

} // namespace vandrel::app
