/*
 * Judges raw item records against the reference tables and answers with a reason in words, or with
 * nothing when the item passes. Each of the three public checks reads its fields straight from the
 * record's bytes, looks up the base item or spell for the game in question, and returns at the
 * first rule that fails, so the order of the tests decides which reason is shown. They keep no
 * state between calls apart from one power limit worked out on first use, and can be called in any
 * order.
 */
#include "saves/ItemRules.h"

#include "bytes/ByteView.h"
#include "reference/base_items.h"
#include "reference/item_generation_spells.h"
#include "reference/item_powers.h"
#include "reference/spells.h"

#include <algorithm>

namespace vandrel::saves {

namespace {

using reference::BaseItems;
using reference::BaseItemsRow;

constexpr int StaffType = 10;
constexpr int BookMiscId = 24;
constexpr int LastDiabloUnique = 89;

bool inGame(std::string_view rowGame, bool hellfire) { return rowGame == "both" || rowGame == (hellfire ? "hellfire" : "diablo"); }

// A field past the end of a short record reads as 0, not as a failure, so the rules then judge the
// value 0.
std::int32_t i32(QByteArrayView r, int at) { return bytes::ByteView(r).i32(std::size_t(at)).value_or(0); }
// The byte is reinterpreted as signed: 0xFF becomes -1 and so never exceeds a power limit, where
// 255 would.
std::int8_t i8(QByteArrayView r, int at) { return static_cast<std::int8_t>(bytes::ByteView(r).u8(std::size_t(at)).value_or(0)); }

const BaseItemsRow* baseItem(int index, bool hellfire)
{
    // The two games number base items separately, so the same index can mean different rows. A row
    // without an index for this game never matches, and one without a name counts as absent.
    for (const BaseItemsRow& row : BaseItems) {
        const std::optional<std::int32_t>& idx = hellfire ? row.idxHellfire : row.idxDiablo;
        if (idx == index && inGame(row.game, hellfire) && !row.name.empty())
            return &row;
    }
    return nullptr;
}

int lastDiabloPower()
{
    int last = -1;
    // Rows shared by both games count too; only those marked as Hellfire's alone are left out.
    for (const auto& row : reference::ItemPowers)
        if (row.game != "hellfire")
            last = std::max(last, int(row.value));
    return last;
}

// A spell's level as a staff's or a book's in Diablo; -1 when Diablo never
// puts it there, or has no such spell.
int diabloSpellLevel(int spell, bool book)
{
    for (const auto& row : reference::Spells)
        if (row.value == spell && inGame(row.game, false))
            return book ? row.bookLevel : row.staffLevel;
    return -1;
}

// The shareware game's level for a spell as a staff's or a book's; -1 when
// it never puts the spell there.
const reference::ItemGenerationSpellsRow* diabloSpellRow(int spell)
{
    for (const auto& row : reference::ItemGenerationSpells)
        if (row.value == spell && inGame(row.game, false))
            return &row;
    return nullptr;
}

QString gameName(bool hellfire) { return hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"); }

} // namespace

std::optional<QString> portWouldDelete(QByteArrayView r, bool hellfire)
{
    const int index = i32(r, field::BaseIndex);
    if (!baseItem(index, hellfire))
        return QStringLiteral("its base item %1 is not one of %2's").arg(index).arg(gameName(hellfire));
    // The remaining tests hold only for Diablo saves; a Hellfire item needs just a known base
    // item.
    if (hellfire)
        return std::nullopt;
    // Unique 89 passes and 90 is reported.
    if (const int unique = i32(r, field::UniqueId); unique > LastDiabloUnique)
        return QStringLiteral("its unique %1 is past Diablo's last (%2)").arg(unique).arg(LastDiabloUnique);
    const int spell = i32(r, field::Spell);
    if (i32(r, field::ItemType) == StaffType && diabloSpellLevel(spell, false) < 0)
        return QStringLiteral("Diablo makes no staff of its spell %1").arg(spell);
    if (i32(r, field::MiscId) == BookMiscId && diabloSpellLevel(spell, true) < 0)
        return QStringLiteral("Diablo makes no book of its spell %1").arg(spell);
    static const int lastPower = lastDiabloPower();
    for (const int at : {field::PrefixPower, field::SuffixPower})
        if (const int power = i8(r, at); power > lastPower)
            return QStringLiteral("its power %1 is one only Hellfire has").arg(power);
    return std::nullopt;
}

std::optional<QString> sharewareClears(QByteArrayView r, bool hellfire, bool shareware)
{
    if (!shareware || hellfire)
        return std::nullopt;
    const int spell = i32(r, field::Spell);
    const bool staff = i32(r, field::ItemType) == StaffType;
    const bool book = i32(r, field::MiscId) == BookMiscId;
    if (!staff && !book)
        return std::nullopt;
    const reference::ItemGenerationSpellsRow* row = diabloSpellRow(spell);
    // No row and a row without a level both end up empty here, and are cleared just like a
    // negative level; level 0 is kept.
    const auto level = !row ? std::nullopt : staff ? row->sharewareStaffLevel : row->sharewareBookLevel;
    if (level && *level >= 0)
        return std::nullopt;
    const QString spellName = row && !row->name.empty()
        ? QString::fromUtf8(row->name.data(), qsizetype(row->name.size()))
        : QStringLiteral("spell %1").arg(spell);
    return QStringLiteral("the shareware game clears a %1 of %2").arg(QLatin1String(staff ? "Staff" : "Book"), spellName);
}

std::optional<QString> beltRefuses(QByteArrayView r, bool hellfire)
{
    if (i32(r, field::ItemType) == GoldType)
        return QStringLiteral("gold does not go in the belt");
    const int location = i8(r, field::Location);
    const BaseItemsRow* base = baseItem(i32(r, field::BaseIndex), hellfire);
    const bool usable = base && base->usable != 0;
    // Location 8 passes even if the base item is unknown; location 7 also needs a base item marked
    // usable.
    if (location != BeltLocation && !(location == Unequippable && usable))
        return QStringLiteral("the belt holds only potions, scrolls and other items the hero uses from it");
    return std::nullopt;
}

} // namespace vandrel::saves
