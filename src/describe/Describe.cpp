/*
 * Builds an item's information box from its members and the tables of the chosen game.
 * describeItem settles name and colour, then adds lines to a Box in display order; that order
 * matters because a stale power line copies the text just above it. Gold leaves early with a name
 * alone, and an identified unique may also get a side box made in a Box of its own. At the end the
 * collected lines are split into those shown and those dropped.
 */
#include "describe/Describe.h"

#include "describe/PowerLines.h"

namespace vandrel::describe {

namespace {

// Values of the game's members that choose a line.
constexpr int ClassWeapon = 1;
constexpr int ClassArmour = 2;
constexpr int TypeGold = 11;
constexpr int TypeRing = 12;
constexpr int TypeAmulet = 13;
constexpr int MiscStaff = 23;
constexpr int QualityMagic = 1;
constexpr int QualityUnique = 2;
constexpr int Indestructible = 255;

// Hellfire prints one number for a range whose ends are equal; 1.09 never does.
QString range(int low, int high, Game game)
{
    // Equal ends of 3 give "3" in Hellfire and "3-3" in Diablo.
    if (game == Game::Hellfire && low == high)
        return QString::number(low);
    return QString::number(low) + u'-' + QString::number(high);
}

QString durability(const ItemMembers& m)
{
    if (m._iMaxDur == Indestructible)
        return QStringLiteral("  Indestructible");
    return QStringLiteral("  Dur: ") + QString::number(m._iDurability) + u'/' + QString::number(m._iMaxDur);
}

// Collects a box's lines; a stale line repeats the text above it.
class Box {
public:
    // The top text is what a stale line repeats when no line has been added yet: the item's name,
    // or the unique's title in the side box.
    explicit Box(QString top) : m_top(std::move(top)) {}

    void add(QString text) { m_lines.push_back(Line{std::move(text), false, {}}); }
    void add(const std::optional<PowerLine>& p)
    {
        // A power without a line adds nothing, so a later stale line repeats whatever came before
        // it.
        if (!p)
            return;
        Line line = p->line;
        // Just the text is replaced; the line keeps the uncertain mark and the reason that came
        // with it.
        if (p->stale)
            line.text = m_lines.empty() ? m_top : m_lines.back().text;
        m_lines.push_back(std::move(line));
    }
    std::vector<Line>& lines() { return m_lines; }

private:
    QString m_top;
    std::vector<Line> m_lines;
};

void addWeaponLine(Box& box, const ItemMembers& m, Game game)
{
    box.add(QStringLiteral("damage: ") + range(m._iMinDam, m._iMaxDam, game) + durability(m));
}

void addArmourLine(Box& box, const ItemMembers& m)
{
    box.add(QStringLiteral("armor: ") + QString::number(m._iAC) + durability(m));
}

void addCharges(Box& box, const ItemMembers& m)
{
    // The maximum decides, so a used-up staff still shows a line such as "Charges: 0/40".
    if (m._iMiscId == MiscStaff && m._iMaxCharges != 0)
        box.add(QStringLiteral("Charges: ") + QString::number(m._iCharges) + u'/' + QString::number(m._iMaxCharges));
}

void addMiscLines(Box& box, const ItemMembers& m, Game game, const DescriptionTable& table)
{
    if (const auto it = table.misc.find(m._iMiscId); it != table.misc.end())
        for (const TextPattern& line : it->second)
            box.add(line.render(m, game));
}

void addRequirements(Box& box, const ItemMembers& m)
{
    // The bytes are summed as the game types them, so signed values can cancel out.
    if (m._iMinStr + m._iMinMag + m._iMinDex == 0)
        return;
    // Zero parts are left out: 20, 0 and 15 give "Required: 20 Str 15 Dex".
    QString text = QStringLiteral("Required:");
    const auto part = [&text](int value, QLatin1StringView stat) {
        if (value != 0)
            text += u' ' + QString::number(value) + u' ' + stat;
    };
    part(m._iMinStr, QLatin1StringView("Str"));
    part(m._iMinMag, QLatin1StringView("Mag"));
    part(m._iMinDex, QLatin1StringView("Dex"));
    box.add(text);
}

std::optional<UniqueBox> uniqueBox(const ItemMembers& m, Game game, const DescriptionTables& tables)
{
    const auto& uniques = tables.of(game).uniques;
    // The unique tables can have empty slots between used ids, so an id within range must still be
    // tested. Without an entry there is no side box, though describeItem still adds its "unique
    // item" line.
    if (m._iUid < 0 || m._iUid >= static_cast<int>(uniques.size()) || !uniques[static_cast<size_t>(m._iUid)])
        return std::nullopt;
    const UniqueItem& unique = *uniques[static_cast<size_t>(m._iUid)];
    UniqueBox side;
    side.title = unique.name;
    Box box(side.title);
    for (int power : unique.powers)
        box.add(powerLine(power, m, game, tables));
    side.lines = std::move(box.lines());
    return side;
}

} // namespace

Description describeItem(const ItemMembers& m, Game game)
{
    return describeItem(m, game, descriptionTables());
}

Description describeItem(const ItemMembers& m, Game game, const DescriptionTables& tables)
{
    Description d;
    d.game = game;
    if (m._itype == TypeGold) {
        d.name = QString::number(m._ivalue) + (m._ivalue == 1 ? QStringLiteral(" gold piece") : QStringLiteral(" gold pieces"));
        return d;
    }
    // Colour follows the quality even before identification, so an unidentified magic item has a
    // blue box under its plain name.
    d.colour = m._iMagical == QualityMagic ? BoxColour::Blue : m._iMagical == QualityUnique ? BoxColour::Gold : BoxColour::White;
    d.name = m._iIdentified != 0 ? m._iIName : m._iName;

    Box box(d.name);
    const DescriptionTable& table = tables.of(game);
    if (m._iIdentified != 0) {
        if (m._iClass == ClassWeapon)
            addWeaponLine(box, m, game);
        if (m._iClass == ClassArmour)
            addArmourLine(box, m);
        addCharges(box, m);
        // Prefix comes before suffix, so a stale suffix repeats the prefix's line if there is one.
        box.add(powerLine(m._iPrePower, m, game, tables));
        box.add(powerLine(m._iSufPower, m, game, tables));
        if (m._iMagical == QualityUnique) {
            box.add(QStringLiteral("unique item"));
            d.unique = uniqueBox(m, game, tables);
        }
    } else {
        // Shared by the weapon and armour branches, which place the notice differently. Items of
        // quality 0 get no notice from here.
        const auto notIdentified = [&] {
            if (m._iMagical != 0)
                box.add(QStringLiteral("Not Identified"));
        };
        // Weapons show their charges before the notice, armour after it.
        if (m._iClass == ClassWeapon) {
            addWeaponLine(box, m, game);
            addCharges(box, m);
            notIdentified();
        }
        if (m._iClass == ClassArmour) {
            addArmourLine(box, m);
            notIdentified();
            addCharges(box, m);
        }
        // Rings and amulets say so whatever their quality.
        if (m._itype == TypeRing || m._itype == TypeAmulet)
            box.add(QStringLiteral("Not Identified"));
    }
    // These lines follow for identified and unidentified items alike, and being last they are the
    // first to fall past the limit.
    addMiscLines(box, m, game, table);
    addRequirements(box, m);

    std::vector<Line>& all = box.lines();
    // The smaller of line count and limit keeps the cut inside the vector: six lines give four
    // shown and two dropped, three give three and none.
    const auto cut = all.begin() + std::min<std::ptrdiff_t>(std::ssize(all), MaxBoxLines);
    d.lines.assign(all.begin(), cut);
    d.dropped.assign(cut, all.end());
    return d;
}

} // namespace vandrel::describe
