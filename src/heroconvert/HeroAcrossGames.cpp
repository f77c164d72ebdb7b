/*
 * Decides what of a packed hero survives a move to another game. A refusal over the hero's class
 * is one question, the list of losses another, and the changed bytes a third; none of them calls
 * the others. The list and the bytes rest on the same offsets, spell walk and depth limit, so a
 * change to one of these two must be matched in the other, or the user is told something else than
 * what is written.
 */
#include "heroconvert/HeroAcrossGames.h"

#include "reference/spells.h"

#include <QtEndian>

#include <array>

namespace vandrel::heroconvert {

namespace {

// Where the packed hero keeps what a game may lack.
constexpr int DungeonLevelAt = 11;
constexpr int SpellLevelsAt = 79;        // spells 0..36
constexpr int LearnedSpellsAt = 116;     // 64 bits, spell n at bit n - 1
// Ten bytes apart from the other levels: spell 40 has its level at 1222 + 40 - 37 = 1225.
constexpr int HellfireSpellLevelsAt = 1222; // spells 37..46
constexpr int PortHellfireMarkAt = 1216;

constexpr std::array<const char*, 6> ClassNames{"Warrior", "Rogue", "Sorcerer", "Monk", "Bard", "Barbarian"};

// Shareware is asked first, so shareware Hellfire also ends at level 8, not 24.
int deepestLevel(GameMode mode) { return mode.shareware ? 8 : mode.hellfire ? 24 : 16; }

QString className(int heroClass)
{
    return heroClass >= 0 && heroClass < int(ClassNames.size()) ? QLatin1String(ClassNames[std::size_t(heroClass)])
                                                                 : QStringLiteral("class %1").arg(heroClass);
}

// The spells a Diablo hero has no room for: Hellfire's own, numbered past
// Diablo's last.  The few of Diablo's numbers Hellfire gave a book of its
// own stay: Diablo's spell table has them.
constexpr int LastDiabloSpell = 36;

// The bound of 64 keeps the callers' shift by value - 1 inside the 64-bit mask.
template <typename F>
void forEachHellfireSpell(F f)
{
    for (const reference::SpellsRow& row : reference::Spells)
        if (row.game == "hellfire" && row.value > LastDiabloSpell && row.value < 64)
            f(row);
}

// Gives -1 for spells 47 and up, which have no level byte here; callers must test for it before
// they index the hero's bytes.
int spellLevelAt(int spell)
{
    if (spell <= LastDiabloSpell)
        return SpellLevelsAt + spell;
    if (spell <= 46)
        return HellfireSpellLevelsAt + spell - 37;
    return -1;
}

// Either a learned bit or a level above zero counts, since heroBytesFor clears both. The spell
// must be 1 or more, or the shift would be negative.
bool knows(const QByteArray& bytes, int spell)
{
    const quint64 learned = qFromLittleEndian<quint64>(bytes.constData() + LearnedSpellsAt);
    const int at = spellLevelAt(spell);
    return (learned >> (spell - 1) & 1) != 0 || (at >= 0 && bytes[at] != 0);
}

} // namespace

std::optional<QString> whyTargetCannotHold(const saves::HeroFile& hero, GameMode to)
{
    const int heroClass = hero.heroClass();
    // Comes first, so the later messages name a class that exists.
    if (heroClass < 0 || heroClass >= int(ClassNames.size()))
        return QStringLiteral("the hero's class %1 is none the games know").arg(heroClass);
    if (!to.hellfire && heroClass >= 3)
        return QStringLiteral("Diablo has no %1: the hero stays in Hellfire").arg(className(heroClass));
    if (to.shareware && heroClass != 0)
        return QStringLiteral("the shareware game lets only a Warrior play: a %1 stays in the full game").arg(className(heroClass));
    return std::nullopt;
}

QStringList heroChanges(const SourceHero& source, GameMode to)
{
    QStringList lines;
    if (source.savedGame)
        lines << QStringLiteral("the saved game stays behind (the dungeon's levels, its quests, what lies on its floors): "
                                "the hero starts a new game");
    const QByteArray& bytes = source.hero.bytes();
    if (source.mode.hellfire && !to.hellfire) {
        QStringList spells;
        forEachHellfireSpell([&](const reference::SpellsRow& row) {
            if (knows(bytes, row.value))
                spells << QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
        });
        if (!spells.isEmpty())
            lines << QStringLiteral("forgets the spells only Hellfire has: %1").arg(spells.join(QStringLiteral(", ")));
    }
    // Read as unsigned, as a plain char could turn a large byte negative and slip under the limit.
    if (const int level = std::uint8_t(bytes[DungeonLevelAt]); level > deepestLevel(to))
        lines << QStringLiteral("was on dungeon level %1, which %2 lacks: starts in town").arg(level).arg(modeName(to));
    return lines;
}

QByteArray heroBytesFor(const saves::HeroFile& hero, GameMode to)
{
    QByteArray bytes = hero.bytes();
    // Done for a Diablo source too, though heroChanges lists spells only when the hero leaves
    // Hellfire.
    if (!to.hellfire) {
        quint64 learned = qFromLittleEndian<quint64>(bytes.constData() + LearnedSpellsAt);
        forEachHellfireSpell([&](const reference::SpellsRow& row) {
            learned &= ~(quint64(1) << (row.value - 1));
            if (const int at = spellLevelAt(row.value); at >= 0)
                bytes[at] = 0;
        });
        qToLittleEndian(learned, bytes.data() + LearnedSpellsAt);
    }
    // Level 20 going to Diablo is past 16 and becomes 0, the town; level 12 stays.
    if (std::uint8_t(bytes[DungeonLevelAt]) > deepestLevel(to))
        bytes[DungeonLevelAt] = 0;
    bytes[PortHellfireMarkAt] = to.hellfire ? 1 : 0;
    return bytes;
}

} // namespace vandrel::heroconvert
