#include "app/GenuineCheck.h"

#include "generate/Compare.h"
#include "itemfile/RecordCodec.h"

namespace vandrel::app {

QStringList genuineLines(Editor& ed, bool portRules)
{
    const Game game = ed.s.ItemGame;
    const auto encoded = itemfile::encodeRecord(ed, game == Game::Hellfire);
    if (const auto* error = std::get_if<itemfile::EncodeError>(&encoded))
        return {QStringLiteral("Not compared with the game's item: %1").arg(error->description)};
    const QByteArray& record = std::get<QByteArray>(encoded);
    const generate::Rules rules(game, portRules ? generate::Engine::Port : generate::Engine::Original);
    const generate::Verdict verdict = generate::verifyRecord(
        {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, rules);
    QStringList lines{QString::fromStdString(verdict.summary())};
    for (const generate::Difference& d : verdict.differences)
        lines << QString::fromStdString(d.sentence());
    return lines;
}

} // namespace vandrel::app
