// A stranger's hero taken to another game or mode: the planner and the new
// save's files over decoded inner files, past the codec's checksum.
//
// The first byte picks the source's game and mode and the target's; then
// come the packed hero (1266 bytes) and, for a single-player source, the
// `heroitems` file or (with the mode byte's top bit) a `game` file.

#include "FuzzSupport.h"

#include "heroconvert/ConversionPlan.h"
#include "heroconvert/ConversionPreview.h"
#include "heroconvert/ConvertedSave.h"
#include "heroconvert/SourceHero.h"
#include "saves/HeroFile.h"
#include "saves/HeroItemsFile.h"

using namespace vandrel;
using namespace vandrel::heroconvert;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + std::size_t(saves::HeroFile::Size))
        return 0;
    const std::uint8_t modes = data[0];
    const GameMode from{(modes & 1) != 0, (modes & 2) != 0, (modes & 4) != 0};
    const GameMode to{(modes & 8) != 0, (modes & 16) != 0, (modes & 32) != 0};
    const QByteArray hero(reinterpret_cast<const char*>(data + 1), saves::HeroFile::Size);
    const QByteArray rest(reinterpret_cast<const char*>(data + 1 + saves::HeroFile::Size),
                          qsizetype(size - 1 - std::size_t(saves::HeroFile::Size)));
    const bool game = (modes & 128) != 0;
    const auto read = sourceHeroOf(QStringLiteral("hero"), from, hero, game ? std::optional(rest) : std::nullopt,
                                   game || rest.isEmpty() ? std::nullopt : std::optional(rest));
    if (const QString* why = std::get_if<QString>(&read)) {
        FUZZ_CHECK(!why->isEmpty() && !why->contains(QLatin1Char('\n')));
        return 0;
    }
    const SourceHero& source = std::get<SourceHero>(read);
    const auto planned = planConversion(source, to);
    if (const QString* why = std::get_if<QString>(&planned)) {
        FUZZ_CHECK(!why->isEmpty() && !why->contains(QLatin1Char('\n')));
        return 0;
    }
    const ConversionPlan& plan = std::get<ConversionPlan>(planned);
    FUZZ_CHECK(plan.items.size() == source.items.size());
    const int targetSize = to.hellfire ? 372 : 368;
    for (const ItemFate& f : plan.items)
        FUZZ_CHECK(f.fate == Fate::Cleared ? f.target.isEmpty() : f.target.size() == targetSize);
    previewText(previewOf(plan, (modes & 64) != 0));

    // The new save's files read back with the readers, whatever the hero held.
    const ConvertedFiles files = convertedFiles(source, plan, (modes & 64) != 0);
    const auto newHero = saves::HeroFile::read(files.hero);
    FUZZ_CHECK(std::holds_alternative<saves::HeroFile>(newHero));
    const int count = std::get<saves::HeroFile>(newHero).inventoryCount();
    FUZZ_CHECK(count >= 0 && count <= saves::InventoryCells);
    const auto newItems = saves::HeroItemsFile::read(files.heroItems);
    FUZZ_CHECK(std::holds_alternative<saves::HeroItemsFile>(newItems));
    FUZZ_CHECK(std::get<saves::HeroItemsFile>(newItems).hellfire() == to.hellfire);
    return 0;
}
