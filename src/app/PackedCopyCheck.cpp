#include "app/PackedCopyCheck.h"

#include "generate/Compare.h"

#include <QStringList>

namespace vandrel::app {

namespace {

// Enough differences to show what changes without flooding a message.
constexpr std::size_t ShownDifferences = 3;

} // namespace

std::optional<QString> packedCopyWarning(const saves::EditableSave& save, const QString& slot)
{
    // The port puts the whole records of `heroitems` over the remade items
    // whenever the seeds agree, which every change here keeps.
    if (save.isStash() || save.isPortSave())
        return std::nullopt;
    const saves::SavedItem* item = saves::findSlot(save.contents(), slot);
    if (!item)
        return std::nullopt;
    const Game game = save.hellfire() ? Game::Hellfire : Game::Diablo;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(item->record.constData());
    // A save without `heroitems` is the original games' own.
    const generate::Rules rules(game, generate::Engine::Original, false, save.contents().shareware);
    const generate::Verdict verdict = generate::verifyRecord({bytes, std::size_t(item->record.size())}, rules);
    if (verdict.genuine() || verdict.ear)
        return std::nullopt;
    QStringList what;
    for (std::size_t i = 0; i < verdict.differences.size() && i < ShownDifferences; ++i)
        what << QString::fromStdString(verdict.differences[i].sentence());
    if (verdict.differences.size() > ShownDifferences)
        what << QStringLiteral("%1 more").arg(verdict.differences.size() - ShownDifferences);
    if (what.isEmpty())
        what << QString::fromStdString(verdict.summary());
    return QStringLiteral("New Game remakes the item from the hero file's packed copy as another item (%1)")
        .arg(what.join(QStringLiteral("; ")));
}

} // namespace vandrel::app
