/*
 * Turns a save's inner files into one listing, or into one line saying why not. readSave picks the
 * source: a stash by its file name, a saved game when there is a `game` file, and otherwise the
 * packed `hero` file. A packed hero's items are made anew, and for single player the records in
 * `heroitems` are then laid over them. A failure ends the reading at once, while a missing file
 * sends it on to the next source where there is one.
 */
#include "saves/SavedGame.h"

#include "saves/DecodedInnerFile.h"

#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemNumbering.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveCodec.h"
#include "saves/StashFile.h"

#include <QFileInfo>

#include <array>
#include <string_view>

namespace vandrel::saves {

namespace {

// A single-player hero without a saved game: the port lays the records of
// its `heroitems` over the items it makes anew, where the seeds agree.
std::optional<QString> layOwnRecordsOver(SaveContents& contents, const InnerFiles& files, std::string_view password)
{
    // Only the password that opened the hero is tried here, so both files have to come from the
    // same mode of play.
    auto read = readInner(files, "heroitems", {password});
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    const auto& decoded = std::get<std::optional<DecodedFile>>(read);
    // Without this file the items made anew stand as they are, which is no failure.
    if (!decoded)
        return std::nullopt;
    auto parsed = HeroItemsFile::read(decoded->plain);
    if (const QString* why = std::get_if<QString>(&parsed))
        return *why;
    const HeroItemsFile& own = std::get<HeroItemsFile>(parsed);
    // Records of one game must not land on items of the other, so this comes before contents is
    // touched.
    if (own.hellfire() != contents.hellfire)
        return QStringLiteral("the heroitems file holds the other game's records");
    layHeroItemsOver(contents, own.items(), SaveNumbering::of(contents));
    return std::nullopt;
}

// A hero kept only in packed form: the password says the mode of play, the
// file name the game; its items are made anew as the game makes them.
std::variant<SaveContents, QString> readPackedHero(const QString& fileName, const QByteArray& encoded, const InnerFiles& files)
{
    struct Mode {
        std::string_view password;
        bool shareware, multiplayer;
    };
    static constexpr Mode Modes[] = {{MultiPlayerPassword, false, true},
                                     {SinglePlayerPassword, false, false},
                                     {SharewareMultiPlayerPassword, true, true},
                                     {SharewareSinglePlayerPassword, true, false}};
    // The first password that decodes settles both flags: a hero opened by the second entry is a
    // full game's single-player one.
    for (const Mode& mode : Modes) {
        auto decoded = decodeInnerFile(encoded, mode.password);
        if (QByteArray* plain = std::get_if<QByteArray>(&decoded)) {
            auto hero = HeroFile::read(*plain);
            if (const QString* why = std::get_if<QString>(&hero))
                return *why;
            const bool hellfire = fileName.toLower().endsWith(QLatin1String(".hsv"));
            SaveContents contents = regeneratedContents(std::get<HeroFile>(hero), hellfire, mode.shareware, mode.multiplayer);
            if (!mode.multiplayer)
                if (const auto why = layOwnRecordsOver(contents, files, mode.password))
                    return *why;
            return contents;
        }
        // A wrong checksum is what a wrong password looks like, so that alone moves on to the next
        // entry. Another password would not mend the other failures, and they are reported at
        // once.
        if (std::get<DecodeFailure>(decoded) != DecodeFailure::WrongChecksum)
            return QStringLiteral("the hero file %1").arg(describe(std::get<DecodeFailure>(decoded)));
    }
    return QStringLiteral("the hero file %1").arg(describe(DecodeFailure::WrongChecksum));
}

std::variant<SaveContents, QString> readStash(const QString& fileName, const InnerFiles& files)
{
    const QString lower = fileName.toLower();
    const bool hellfire = lower.endsWith(QLatin1String(".hsv"));
    const bool shareware = lower.contains(QLatin1String("spawn"));
    // A stash may hold a single-player and a multiplayer half, each with the
    // password of its mode of play.
    struct Half {
        const char* name;
        std::string_view password;
    };
    const std::array<Half, 2> halves{{
        {"spstashitems", shareware ? SharewareSinglePlayerPassword : SinglePlayerPassword},
        {"mpstashitems", shareware ? SharewareMultiPlayerPassword : MultiPlayerPassword},
    }};
    // The single-player half comes first, and the multiplayer one is looked at only when that is
    // missing, so a stash with both lists its single-player items alone. A half that is there but
    // does not decode ends the reading.
    for (const Half& half : halves) {
        const InnerFiles::Read read = files.read(half.name);
        if (std::holds_alternative<InnerFiles::Missing>(read))
            continue;
        if (const QString* why = std::get_if<QString>(&read))
            return *why;
        auto plain = decodeAny(std::get<QByteArray>(read), half.name, {half.password});
        if (const QString* why = std::get_if<QString>(&plain))
            return *why;
        return parseStashFile(std::get<DecodedFile>(plain).plain, hellfire, shareware);
    }
    return QStringLiteral("the stash holds no items file");
}

} // namespace

bool isStashFileName(const QString& fileName)
{
    // The folder is cut off and case ignored: saves/Stash_spawn.hsv is a stash, stash/single_0.sv
    // is not.
    return QFileInfo(fileName).fileName().toLower().startsWith(QLatin1String("stash"));
}

std::variant<SaveContents, QString> readSave(const QString& fileName, const InnerFiles& files)
{
    if (isStashFileName(fileName))
        return readStash(fileName, files);

    const InnerFiles::Read game = files.read("game");
    // Told apart from a missing file, since falling back to the packed hero here would hide that
    // the saved game could not be read.
    if (const QString* why = std::get_if<QString>(&game))
        return *why;
    if (std::holds_alternative<InnerFiles::Missing>(game)) {
        const InnerFiles::Read hero = files.read("hero");
        if (std::holds_alternative<InnerFiles::Missing>(hero))
            return QStringLiteral("this is not a saved game: it holds no hero");
        if (const QString* why = std::get_if<QString>(&hero))
            return *why;
        return readPackedHero(fileName, std::get<QByteArray>(hero), files);
    }
    // Retail and shareware saves differ only in the password; the magic
    // inside tells them apart afterwards.
    auto plain = decodeAny(std::get<QByteArray>(game), "game", {SinglePlayerPassword, SharewareSinglePlayerPassword});
    if (const QString* why = std::get_if<QString>(&plain))
        return *why;
    return parseGameFile(std::get<DecodedFile>(plain).plain);
}

} // namespace vandrel::saves
