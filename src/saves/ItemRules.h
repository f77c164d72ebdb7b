#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vandrel::saves {

// What the modern port checks on every item record it loads, for the save's
// game: it deletes, without a word, an item whose base item the game does
// not have, and in a Diablo save one with a unique past Diablo's, a staff or
// book with a spell Diablo does not put there, or a power only Hellfire has.
// Names the first reason; nothing for an item the port keeps.
std::optional<QString> portWouldDelete(QByteArrayView record, bool hellfire);

// What the port clears on load in the shareware game beyond its missing base
// items: a staff or book whose spell the shareware game does not put there
// ("the shareware game clears a Staff of Golem").  Its Hellfire mode does not
// ask.  Nothing for an item it keeps, and outside the shareware game.
std::optional<QString> sharewareClears(QByteArrayView record, bool hellfire, bool shareware);

// Whether the game lets the belt hold the item: a 1 x 1 item for the belt, or
// one that is not equipped and that the game can use, not gold.  Names the
// reason when not.  Whether the hero meets its requirements is the save's
// question: the flag a record carries was worked out for whoever held it last.
std::optional<QString> beltRefuses(QByteArrayView record, bool hellfire);

// The fields of a record the rules read.
namespace field {
inline constexpr int Seed = 0;        // 4 bytes
inline constexpr int CreateInfo = 4;  // 2 bytes
inline constexpr int ItemType = 8;    // 4 bytes, -1 empty, 11 gold
inline constexpr int Location = 189;  // signed byte
inline constexpr int Class = 190;     // signed byte
inline constexpr int Value = 196;     // a gold pile's amount
inline constexpr int MiscId = 220;
inline constexpr int Spell = 224;
inline constexpr int UniqueId = 308;
inline constexpr int PrefixPower = 332; // signed byte
inline constexpr int SuffixPower = 333; // signed byte
inline constexpr int StatFlag = 356;  // requirements met
inline constexpr int BaseIndex = 360;
inline constexpr int PortFlags = 364; // the port's own flags; bit 0: made by Hellfire's rules
inline constexpr int HellfireEffects = 368;
} // namespace field

inline constexpr int GoldType = 11;
inline constexpr int EarIndex = 23; // the same in both games' numbering

// Where an item may be worn.
enum Location { OneHand = 1, TwoHand = 2, Armor = 3, Helm = 4, Ring = 5, AmuletLocation = 6, Unequippable = 7, BeltLocation = 8 };

} // namespace vandrel::saves
