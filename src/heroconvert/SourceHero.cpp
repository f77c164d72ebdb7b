/*
 * Reads a save into a SourceHero in two stages. readSourceHero opens the file, finds its mode by
 * trying passwords and decodes the inner files that mode needs; sourceHeroOf parses those bytes,
 * checks that they agree on the game and builds the item list. The second stage needs no archive,
 * so already decoded bytes can go straight to it. Each failure ends the read with a one-line
 * reason, and no partial hero is returned.
 */
#include "heroconvert/SourceHero.h"

#include "saves/GameFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemNumbering.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"

#include <QFileInfo>

namespace vandrel::heroconvert {

namespace {

using saves::InnerFiles;

// An inner file decoded; nothing when the save has none.
std::variant<std::optional<QByteArray>, QString> decoded(const InnerFiles& files, const char* name, std::string_view password)
{
    // Three outcomes must stay apart: a missing file is an empty optional and no error, a failed
    // read or decode is a text, and anything else is the plain bytes.
    const InnerFiles::Read read = files.read(name);
    if (std::holds_alternative<InnerFiles::Missing>(read))
        return std::optional<QByteArray>();
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    auto plain = saves::decodeInnerFile(std::get<QByteArray>(read), password);
    if (const auto* failure = std::get_if<saves::DecodeFailure>(&plain))
        return QStringLiteral("the %1 file %2").arg(QLatin1String(name), saves::describe(*failure));
    return std::optional<QByteArray>(std::get<QByteArray>(std::move(plain)));
}

// Turns a slot's text back into area and index. Stash places, places without an index and text
// that does not parse give nothing, and the caller leaves such items out.
std::optional<std::pair<saves::Area, int>> placeOf(const QString& slot)
{
    const auto parsed = saves::parseSlot(slot);
    const saves::Place* place = std::get_if<saves::Place>(&parsed);
    if (!place || !place->index || place->area == saves::Area::Stash)
        return std::nullopt;
    return std::pair(place->area, *place->index);
}

} // namespace

std::variant<SourceHero, QString> readSourceHero(const QString& path)
{
    if (saves::isStashFileName(path))
        return QStringLiteral("a stash holds no hero: it stays with its game and mode");
    if (QFileInfo(path).isDir())
        return QStringLiteral("a folder, not a saved game");
    auto opened = saves::openInnerFiles(path);
    if (const QString* why = std::get_if<QString>(&opened))
        return *why;
    // `opened` owns the files, so it must live as long as this reference is used.
    const InnerFiles& files = *std::get<std::unique_ptr<InnerFiles>>(opened);

    // The password the hero opens with says the mode of play; the name the game.
    const InnerFiles::Read heroRead = files.read("hero");
    if (std::holds_alternative<InnerFiles::Missing>(heroRead))
        return QStringLiteral("this is not a saved game: it holds no hero");
    if (const QString* why = std::get_if<QString>(&heroRead))
        return *why;
    GameMode mode;
    // Both games share their passwords, so only the extension can tell them apart; case does not
    // matter, and any name not ending in .hsv counts as Diablo.
    mode.hellfire = QFileInfo(path).fileName().toLower().endsWith(QLatin1String(".hsv"));
    std::optional<QByteArray> heroPlain;
    // The full game is tried before shareware, and single player before multiplayer. A hero from
    // shareware multiplayer fails three times with a wrong checksum and opens on the fourth.
    for (const GameMode m : {GameMode{mode.hellfire, false, false}, GameMode{mode.hellfire, false, true},
                             GameMode{mode.hellfire, true, false}, GameMode{mode.hellfire, true, true}}) {
        auto plain = saves::decodeInnerFile(std::get<QByteArray>(heroRead), passwordOf(m));
        if (QByteArray* bytes = std::get_if<QByteArray>(&plain)) {
            heroPlain = std::move(*bytes);
            mode = m;
            break;
        }
        // A wrong checksum only means that the next password is due. Any other failure would not
        // be cured by another password, so it is reported at once.
        if (std::get<saves::DecodeFailure>(plain) != saves::DecodeFailure::WrongChecksum)
            return QStringLiteral("the hero file %1").arg(saves::describe(std::get<saves::DecodeFailure>(plain)));
    }
    if (!heroPlain)
        return QStringLiteral("the hero file %1 (the original Hellfire ties its multiplayer heroes to one computer)")
            .arg(saves::describe(saves::DecodeFailure::WrongChecksum));
    std::optional<QByteArray> gamePlain, heroItemsPlain;
    // A multiplayer hero needs no other file. In single player `heroitems` is decoded only when
    // there is no `game`, so a damaged `heroitems` beside a good `game` does not stop the read.
    if (!mode.multiplayer) {
        auto plain = decoded(files, "game", passwordOf(mode));
        if (const QString* why = std::get_if<QString>(&plain))
            return *why;
        gamePlain = std::get<std::optional<QByteArray>>(std::move(plain));
        if (!gamePlain) {
            auto items = decoded(files, "heroitems", passwordOf(mode));
            if (const QString* why = std::get_if<QString>(&items))
                return *why;
            heroItemsPlain = std::get<std::optional<QByteArray>>(std::move(items));
        }
    }
    return sourceHeroOf(path, mode, *heroPlain, gamePlain, heroItemsPlain);
}

std::variant<SourceHero, QString> sourceHeroOf(const QString& path, GameMode mode, const QByteArray& heroPlain,
                                               const std::optional<QByteArray>& gamePlain,
                                               const std::optional<QByteArray>& heroItemsPlain)
{
    auto heroFile = saves::HeroFile::read(heroPlain);
    if (const QString* why = std::get_if<QString>(&heroFile))
        return *why;
    SourceHero source{path, mode, false, std::get<saves::HeroFile>(std::move(heroFile)), {}};

    std::optional<saves::GameFile> game;
    // The mode is tested again here because callers may pass the decoded files directly, without
    // the choice readSourceHero makes.
    if (gamePlain && !mode.multiplayer) {
        auto parsed = saves::GameFile::read(*gamePlain);
        if (const QString* why = std::get_if<QString>(&parsed))
            return *why;
        game = std::get<saves::GameFile>(std::move(parsed));
        // A Hellfire `game` under a .sv name is refused here: its records would otherwise be read
        // by the wrong numbering. Multiplayer is not compared, as this branch is single player
        // only.
        if (game->hellfire() != mode.hellfire || game->shareware() != mode.shareware)
            return QStringLiteral("the game file is of %1, the file name and hero of %2")
                .arg(modeName({game->hellfire(), game->shareware(), false}), modeName(mode));
    }
    std::optional<saves::HeroItems> heroItems;
    // With a `game` file present its items win, and `heroitems` is not even parsed.
    if (!game && !mode.multiplayer && heroItemsPlain) {
        auto parsed = saves::HeroItemsFile::read(*heroItemsPlain);
        if (const QString* why = std::get_if<QString>(&parsed))
            return *why;
        if (std::get<saves::HeroItemsFile>(parsed).hellfire() != mode.hellfire)
            return QStringLiteral("the heroitems file holds the other game's records");
        heroItems = std::get<saves::HeroItemsFile>(parsed).items();
    }

    source.savedGame = game.has_value();
    // Without a `game` the items are made anew from the packed hero by the rules of its mode, so
    // the mode must be settled by now.
    saves::SaveContents contents = game ? game->contents()
                                        : saves::regeneratedContents(source.hero, mode.hellfire, mode.shareware, mode.multiplayer);
    // The port's single-player load keeps its own record where the seeds
    // agree: the item as it was, edits and all.
    if (heroItems)
        saves::layHeroItemsOver(contents, *heroItems, saves::SaveNumbering{mode.hellfire, mode.shareware});
    for (const saves::SavedItem& item : contents.items) {
        const auto place = placeOf(item.slot);
        if (!place)
            continue;
        // The order of the contents is kept.
        source.items.push_back(HeldItem{place->first, place->second, item.record, item.cells, item.regenerated});
    }
    return source;
}

} // namespace vandrel::heroconvert
