#include "vault/ItemFacts.h"

#include "bytes/ByteView.h"
#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "generate/Compare.h"
#include "generate/Tables.h"

#include <QStringList>

#include <span>

namespace vandrel::vault {

namespace {

constexpr int CreateInfoOffset = 4;
constexpr int ItemLevelBits = 0x3F;

QString nameOf(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The affix whose name the identified name carries, among those that give
// the item's power, in the name's own letters (the tables write some in
// lower case); the longest wins, so that a longer name is never taken for a
// shorter one it ends or starts with.
QString affixNamed(const std::vector<generate::Affix>& affixes, int power, const QString& identifiedName, bool prefix)
{
    QString best;
    for (const generate::Affix& a : affixes) {
        if (a.power != power)
            continue;
        const QString name = prefix ? nameOf(a.name) + u' ' : QStringLiteral(" of ") + nameOf(a.name);
        const bool carried = prefix ? identifiedName.startsWith(name, Qt::CaseInsensitive)
                                    : identifiedName.endsWith(name, Qt::CaseInsensitive);
        if (carried && name.size() > best.size() + 1)
            best = prefix ? identifiedName.left(name.size() - 1) : identifiedName.right(name.size() - 1);
    }
    return best;
}

// The numbers as the game's description shows them: life and mana are kept
// in 64ths and shown whole, the value is the one the item shows now.
std::array<qint64, NumberKeyCount> numbersOf(const describe::ItemMembers& m, int level)
{
    const qint64 shownValue = m._iIdentified != 0 ? m._iIvalue : m._ivalue;
    // In the order of SearchKeys' number keys.
    return {m._iPLStr,     m._iPLMag, m._iPLDex,  m._iPLVit,        m._iPLToHit, m._iPLDam,  m._iAC,    m._iPLFR,
            m._iPLLR,      m._iPLMR,  m._iPLHP >> 6, m._iPLMana >> 6, m._iMinDam,  m._iMaxDam, m._iMinStr, m._iMinMag,
            m._iMinDex,    m._iDurability, m._iMaxDur, m._iCharges,   shownValue,  level};
}

QString linesOf(const describe::Description& d)
{
    QStringList lines;
    for (const describe::Line& line : d.lines)
        lines << line.text;
    for (const describe::Line& line : d.dropped)
        lines << line.text;
    if (d.unique) {
        lines << d.unique->title;
        for (const describe::Line& line : d.unique->lines)
            lines << line.text;
    }
    return lines.join(u'\n');
}

} // namespace

std::optional<ItemFacts> itemFacts(const QByteArray& record, const ItemOrigin& origin)
{
    const auto members = describe::membersFromRecord(record);
    if (!members)
        return std::nullopt;
    const describe::ItemMembers& m = *members;
    const Game game = origin.hellfire ? Game::Hellfire : Game::Diablo;
    const generate::Rules rules(game, generate::Engine::Port, origin.multiplayer, origin.shareware);
    const generate::Tables& tables = generate::tablesFor(rules);

    ItemFacts f;
    f.storedName = m._iName;
    f.identifiedName = m._iIName;
    f.identified = m._iIdentified != 0;
    f.quality = m._iMagical == 1 || m._iMagical == 2 ? m._iMagical : 0;
    if (m.IDidx >= 0 && std::size_t(m.IDidx) < tables.bases.size())
        f.base = nameOf(tables.bases[std::size_t(m.IDidx)].name);
    if (f.quality == 1) {
        f.prefix = affixNamed(tables.prefixes, m._iPrePower, m._iIName, true);
        f.suffix = affixNamed(tables.suffixes, m._iSufPower, m._iIName, false);
    }
    // A staff's spell ends its name as a suffix would ("of Charged Bolt")
    // and takes a suffix's place: the game gives such a staff none.
    if (f.suffix.isEmpty() && m._iMiscId == generate::misc_id::Staff && m._iSpell > 0 && std::size_t(m._iSpell) < tables.spells.size()) {
        const QString spell = QStringLiteral(" of ") + nameOf(tables.spells[std::size_t(m._iSpell)].name);
        if (m._iIName.endsWith(spell, Qt::CaseInsensitive))
            f.suffix = m._iIName.right(spell.size() - 1);
    }
    if (f.quality == 2 && m._iUid >= 0 && std::size_t(m._iUid) < tables.uniques.size())
        f.unique = nameOf(tables.uniques[std::size_t(m._iUid)].name);

    const int level = bytes::ByteView(record).u16(CreateInfoOffset).value_or(0) & ItemLevelBits;
    f.numbers = numbersOf(m, level);

    const describe::Description shown = describe::describeItem(m, game);
    f.name = shown.name;
    // Words find an item by what it is, identified or not.
    std::optional<describe::Description> identifiedBox;
    if (!f.identified) {
        describe::ItemMembers identified = m;
        identified._iIdentified = 1;
        identifiedBox = describe::describeItem(identified, game);
    }
    const describe::Description& full = identifiedBox ? *identifiedBox : shown;
    QStringList names{f.storedName, f.identifiedName};
    if (shown.name != f.storedName && shown.name != f.identifiedName)
        names << shown.name; // a gold pile's "500 gold pieces"
    names << f.base;
    f.names = names.join(u'\n');
    f.lines = linesOf(full);

    const std::span bytes(reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size()));
    generate::Verdict verdict = generate::verifyRecord(bytes, rules);
    // The port's Hellfire game keeps items Diablo made, its flag bit 0 clear,
    // and makes them by Diablo's rules.  An item file leaves the flag clear
    // too, so such an item is genuine when either game makes it.
    if (!verdict.genuine() && origin.hellfire)
        if (generate::Verdict diablo = generate::verifyPortRecord(bytes, rules); diablo.genuine())
            verdict = std::move(diablo);
    if (verdict.outcome == generate::Outcome::Made && !verdict.ear)
        f.genuine = verdict.differences.empty();
    return f;
}

} // namespace vandrel::vault
