/*
 * Finds the text that one of an item's powers prints in the given game's information box.
 * powerLine() looks the id up in that game's table, lets the power's rule settle the special
 * values, picks a wording from the item's flags, and only then renders the compiled pattern. An
 * early return ends the search, so the order of these steps decides which text wins.
 */
#include "describe/PowerLines.h"

namespace vandrel::describe {

namespace {

QString levels(int n)
{
    return n == 1 ? QStringLiteral("1 level") : QStringLiteral("%1 levels").arg(n);
}

// 1.09 knows +1, +2 and "decreased 1"; Hellfire words any change.
std::optional<QString> spellLevelText(int v, Game game)
{
    // In Diablo, 3 and above give no text, which powerLine() turns into a stale line. Zero and
    // every negative value share the last wording, so -4 also reads "decreased 1 level".
    if (game == Game::Diablo) {
        if (v >= 3)
            return std::nullopt;
        return v >= 1 ? QStringLiteral("spells are increased %1").arg(levels(v))
                      : QStringLiteral("spells are decreased 1 level");
    }
    if (v == 0)
        return QStringLiteral("spell levels unchanged (?)");
    return v > 0 ? QStringLiteral("spells are increased %1").arg(levels(v))
                 : QStringLiteral("spells are decreased %1").arg(levels(-v));
}

// The text stays empty; the stale flag is what tells this line from one that is really blank.
PowerLine staleLine()
{
    PowerLine p;
    p.stale = true;
    p.line.uncertain = true;
    p.line.why = QStringLiteral("For these values the game writes no text of its own and repeats the last text it "
                                "formatted, usually the line above.");
    return p;
}

PowerLine plain(QString text)
{
    PowerLine p;
    p.line.text = std::move(text);
    return p;
}

} // namespace

std::optional<PowerLine> powerLine(int id, const ItemMembers& m, Game game, const DescriptionTables& tables)
{
    if (id == -1)
        return std::nullopt;
    const DescriptionTable& table = tables.of(game);
    const PowerText* power = nullptr;
    if (id >= 0 && id < static_cast<int>(table.powers.size()) && table.powers[static_cast<size_t>(id)])
        power = &*table.powers[static_cast<size_t>(id)];
    // A spell level power needs no pattern because its text is built in code. Any other power
    // without one, and any id outside the table, takes the fallback, or an empty line when there
    // is none.
    if (!power || (!power->pattern && power->rule != PowerRule::SpellLevels))
        return plain(tables.fallback ? tables.fallback->render(m, game) : QString());

    switch (power->rule) {
    case PowerRule::SpellLevels:
        if (const auto text = spellLevelText(m._iSplLvlAdd, game))
            return plain(*text);
        return staleLine();
    case PowerRule::ResistCap:
        // A resistance of 75 or more keeps its label but loses its number; 74 breaks out and is
        // rendered normally.
        if (const auto member = power->pattern->firstMember(); member && m.*member >= 75)
            return plain(power->pattern->label() + QStringLiteral("75% MAX"));
        break;
    case PowerRule::BlankUnlessAbove0:
        if (const auto member = power->pattern->firstMember(); member && m.*member <= 0)
            return plain(QStringLiteral(" "));
        break;
    case PowerRule::Plain:
        break;
    }

    int choice = 0;
    if (!power->choiceBits.empty()) {
        // The strongest wording wins: the last listed bit that is set.
        choice = -1;
        // With bits {1, 2} and flags 3 both match, and the later index, 1, stays.
        for (size_t k = 0; k < power->choiceBits.size(); ++k)
            if (m._iFlags & power->choiceBits[k])
                choice = static_cast<int>(k);
        if (choice < 0)
            return staleLine();
    }

    PowerLine p;
    QString spell;
    if (m._iSpell >= 0 && m._iSpell < static_cast<int>(table.spells.size()))
        spell = table.spells[static_cast<size_t>(m._iSpell)];
    p.line.text = power->pattern->render(m, game, choice, spell);
    if (spell.isEmpty() && power->pattern->readsSpell()) {
        p.line.uncertain = true;
        p.line.why = QStringLiteral("Spell %1 does not exist in this game; the game would print whatever its memory holds.")
                         .arg(m._iSpell);
    }
    return p;
}

} // namespace vandrel::describe
