// A saved game's inner files from a stranger: the codec and the readers of
// the `game`, stash, `hero` and `heroitems` files, and the check of a whole
// hero's save over them.
//
// The input is tried three ways: as an encoded inner file (decoded with the
// single-player password, and on success read as a `game` file), as a decoded
// `game` file, and as a decoded stash of either game.  A valid checksum is out
// of the fuzzer's reach by chance, so the seeds hold an encoded `game` file
// and the encoder's output is decoded as well.

#include "FuzzSupport.h"

#include "bytes/ByteView.h"
#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveCheck.h"
#include "saves/StashFile.h"
#include "saves/SaveCodec.h"

#include <QByteArrayView>
#include <QSet>

namespace {

using namespace vandrel::saves;

// A listing names only occupied slots that exist, and a stash (whose item
// count is `statedItems`) no more items than it states.
void checkListing(const std::variant<SaveContents, QString>& result, std::optional<std::uint32_t> statedItems = {})
{
    if (const QString* why = std::get_if<QString>(&result)) {
        FUZZ_CHECK(!why->isEmpty() && !why->contains(QLatin1Char('\n')));
        return;
    }
    const SaveContents& c = std::get<SaveContents>(result);
    const int size = c.hellfire ? 372 : 368;
    QSet<QString> seen;
    for (const SavedItem& item : c.items) {
        FUZZ_CHECK(item.record.size() == size);
        FUZZ_CHECK(!isEmptyRecord(item.record));
        const auto place = parseSlot(item.slot);
        FUZZ_CHECK(std::holds_alternative<Place>(place));
        const Place& p = std::get<Place>(place);
        FUZZ_CHECK((p.area == Area::Stash) == statedItems.has_value());
        FUZZ_CHECK(p.area != Area::Stash || (p.index && *p.index >= 0 && std::uint32_t(*p.index) < *statedItems));
        FUZZ_CHECK(!seen.contains(item.slot));
        seen.insert(item.slot);
        FUZZ_CHECK(findSlot(c, item.slot) == &item);
        storedName(item.record);
        storedIdentifiedName(item.record);
    }
    FUZZ_CHECK(!statedItems || c.items.size() <= *statedItems);
}

// The item count a stash states after its pages; nothing where it has none.
std::optional<std::uint32_t> statedStashItems(QByteArrayView stash)
{
    const vandrel::bytes::ByteView b(stash);
    const auto pages = b.u32(5);
    return pages ? b.u32(9 + std::size_t(*pages) * (4 + StashColumns * StashRows * 2)) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto decoded = decodeInnerFile(input, SinglePlayerPassword);
    if (const QByteArray* plain = std::get_if<QByteArray>(&decoded)) {
        FUZZ_CHECK(plain->size() <= input.size() && !plain->isEmpty());
        checkListing(parseGameFile(*plain));
    }

    checkListing(parseGameFile(input));
    for (const bool hellfire : {false, true}) {
        // A shareware stash's listing renumbers what it holds, whatever numbers a stranger wrote.
        const auto stash = parseStashFile(input, hellfire, !input.isEmpty() && (input.back() & 1));
        checkListing(stash, std::holds_alternative<SaveContents>(stash) ? statedStashItems(input) : std::nullopt);
    }

    // The packed hero and the port's heroitems: read, and written back unchanged.
    if (const auto hero = HeroFile::read(input); const HeroFile* h = std::get_if<HeroFile>(&hero)) {
        FUZZ_CHECK(h->bytes() == input && h->inventoryCount() >= 0 && h->inventoryCount() <= 40);
        h->name();
    }
    if (auto items = HeroItemsFile::read(input.toByteArray()); HeroItemsFile* f = std::get_if<HeroItemsFile>(&items)) {
        const QByteArray before = f->bytes();
        f->setItems(f->items());
        FUZZ_CHECK(f->bytes() == before);
    }

    // The check of a hero's save: a packed hero (the first bytes) and, when
    // the rest reads as one, a `game` file; else the hero alone, as a
    // multiplayer save keeps it.
    if (input.size() >= HeroFile::Size)
        if (const auto hero = HeroFile::read(input.first(HeroFile::Size)); const HeroFile* h = std::get_if<HeroFile>(&hero)) {
            const auto game = GameFile::read(input.sliced(HeroFile::Size).toByteArray());
            const GameFile* g = std::get_if<GameFile>(&game);
            const SaveContents contents = g ? g->contents() : regeneratedContents(*h, false, false, true);
            SaveCheck report;
            checkHeroFiles(report, contents, g, *h, g ? std::optional(g->items()) : std::nullopt, true, CheckOptions{true});
            for (const Finding& f : report.findings)
                FUZZ_CHECK(!f.slot.isEmpty() && !f.kind.isEmpty() && !f.text.isEmpty() && !f.text.contains(QLatin1Char('\n')));
            FUZZ_CHECK(report.edited <= report.items && report.items == int(contents.items.size()));
        }

    if (!input.isEmpty()) {
        const QByteArray encoded = encodeInnerFile(input, SinglePlayerPassword);
        FUZZ_CHECK(encoded.size() == (input.size() + 63) / 64 * 64 + 8);
        const auto back = decodeInnerFile(encoded, SinglePlayerPassword);
        FUZZ_CHECK(std::holds_alternative<QByteArray>(back) && std::get<QByteArray>(back) == input);
    }
    return 0;
}
