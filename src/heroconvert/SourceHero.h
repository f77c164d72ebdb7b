#pragma once

#include "heroconvert/GameMode.h"
#include "saves/HeroFile.h"
#include "saves/ItemLayout.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vandrel::heroconvert {

// One item as the hero's own game loads it.
struct HeldItem {
    saves::Area area = saves::Area::Inventory;
    int index = 0;
    QByteArray record; // the source game's record, numbered as its item files number it
    std::optional<saves::CellRect> cells; // an inventory item's cells
    bool regenerated = false; // made anew from its packed form, as a multiplayer game makes it
};

// A hero's save read whole, only read: its game and mode, the packed hero
// and each item as that game loads it (from `game` when the hero was
// saved, else made anew from `hero`, with the port's single-player records
// laid over it where their seeds agree).
struct SourceHero {
    QString path;
    GameMode mode;
    bool savedGame = false; // holds a `game` file: the dungeon the hero was saved in
    saves::HeroFile hero;
    std::vector<HeldItem> items; // body, inventory, belt, in the games' order
};

std::variant<SourceHero, QString> readSourceHero(const QString& path);

// The same from the decoded inner files: the packed hero, and the `game`
// and `heroitems` files when the save has them.
std::variant<SourceHero, QString> sourceHeroOf(const QString& path, GameMode mode, const QByteArray& heroPlain,
                                               const std::optional<QByteArray>& gamePlain,
                                               const std::optional<QByteArray>& heroItemsPlain);

} // namespace vandrel::heroconvert
