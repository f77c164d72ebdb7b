/*
 * Compiles the text patterns of the game tables and fills them in from an item's members.
 * compile() cuts a pattern into pieces once, resolving member names to member pointers, so
 * render() only walks the pieces in order and cannot meet an unknown name. The caller supplies the
 * two things a pattern cannot work out itself, the index of the chosen word and the spell's name.
 * label() and firstMember() let a caller replace the number with fixed text.
 */
#include "describe/TextPattern.h"

#include <array>
#include <utility>

namespace vandrel::describe {

namespace {

using Member = const std::int32_t ItemMembers::*;

// The members a table's pattern may name.
const std::array<std::pair<const char*, Member>, 22> NamedMembers{{
    {"_iPLToHit", &ItemMembers::_iPLToHit},
    {"_iPLDam", &ItemMembers::_iPLDam},
    {"_iPLAC", &ItemMembers::_iPLAC},
    {"_iPLFR", &ItemMembers::_iPLFR},
    {"_iPLLR", &ItemMembers::_iPLLR},
    {"_iPLMR", &ItemMembers::_iPLMR},
    {"_iPLStr", &ItemMembers::_iPLStr},
    {"_iPLMag", &ItemMembers::_iPLMag},
    {"_iPLDex", &ItemMembers::_iPLDex},
    {"_iPLVit", &ItemMembers::_iPLVit},
    {"_iPLGetHit", &ItemMembers::_iPLGetHit},
    {"_iPLHP", &ItemMembers::_iPLHP},
    {"_iPLMana", &ItemMembers::_iPLMana},
    {"_iPLLight", &ItemMembers::_iPLLight},
    {"_iPLDamMod", &ItemMembers::_iPLDamMod},
    {"_iFMinDam", &ItemMembers::_iFMinDam},
    {"_iFMaxDam", &ItemMembers::_iFMaxDam},
    {"_iLMinDam", &ItemMembers::_iLMinDam},
    {"_iLMaxDam", &ItemMembers::_iLMaxDam},
    {"_iMaxCharges", &ItemMembers::_iMaxCharges},
    {"_iAC", &ItemMembers::_iAC},
    {"_ivalue", &ItemMembers::_ivalue},
}};

// Names must match exactly, including case. The nullptr for an unknown name makes number() fail,
// and compile() then rejects the whole pattern. The pointer type admits only std::int32_t members,
// so the byte members cannot be listed.
Member memberNamed(QStringView name)
{
    for (const auto& [n, member] : NamedMembers)
        if (name == QLatin1String(n))
            return member;
    return nullptr;
}

} // namespace

std::optional<TextPattern::Number> TextPattern::number(const QString& inside)
{
    Number n;
    QStringView rest(inside);
    // The decorations are peeled from the outside in: the sign mark, then the shift, then the
    // factor, until only the member's name is left. "10*_iAC:+" thus becomes factor 10, a sign and
    // _iAC. Written in another order, as in "_iAC:+/64", the remainder is no known name and the
    // pattern fails.
    if (rest.endsWith(u":+")) {
        n.withSign = true;
        rest.chop(2);
    }
    if (rest.endsWith(u"/64")) {
        n.per64 = true;
        rest.chop(3);
    }
    if (rest.startsWith(u"-10*")) {
        n.factor = -10;
        rest = rest.sliced(4);
    } else if (rest.startsWith(u"10*")) {
        n.factor = 10;
        rest = rest.sliced(3);
    }
    n.member = memberNamed(rest);
    if (!n.member)
        return std::nullopt;
    return n;
}

std::optional<TextPattern> TextPattern::compile(const QString& pattern)
{
    TextPattern p;
    qsizetype at = 0;
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(u'{', at);
        if (open < 0) {
            p.m_pieces.push_back({Piece::Kind::Literal, pattern.sliced(at), {}, {}});
            break;
        }
        if (open > at)
            p.m_pieces.push_back({Piece::Kind::Literal, pattern.sliced(at, open - at), {}, {}});
        const qsizetype close = pattern.indexOf(u'}', open);
        if (close < 0)
            return std::nullopt;
        const QString inside = pattern.sliced(open + 1, close - open - 1);
        at = close + 1;
        if (inside == u"SPACE") {
            p.m_pieces.push_back({Piece::Kind::Literal, QStringLiteral(" "), {}, {}});
        } else if (inside == u"STALE") {
            p.m_stale = true;
        } else if (inside == u"spell_name(_iSpell)") {
            p.m_pieces.push_back({Piece::Kind::Spell, {}, {}, {}});
        } else if (inside.contains(u'|')) {
            // There is one word list and one choice index for a pattern, so a second list cannot
            // be held.
            if (!p.m_choices.isEmpty())
                return std::nullopt;
            p.m_choices = inside.split(u'|');
            p.m_pieces.push_back({Piece::Kind::Choice, {}, {}, {}});
        } else {
            const auto n = number(inside);
            if (!n)
                return std::nullopt;
            // "{A}-{B}" is one range, which Hellfire may print as one number.
            const size_t count = p.m_pieces.size();
            // When the second number arrives, the pieces end in a number and a lone "-". The dash
            // is removed and the first number becomes a range that holds both ends, since render()
            // must be able to leave out the dash. Any other text between them, such as " - ",
            // leaves two separate numbers.
            if (count >= 2 && p.m_pieces[count - 1].kind == Piece::Kind::Literal && p.m_pieces[count - 1].literal == u"-"
                && p.m_pieces[count - 2].kind == Piece::Kind::Number) {
                p.m_pieces.pop_back();
                p.m_pieces.back().kind = Piece::Kind::Range;
                p.m_pieces.back().b = *n;
            } else {
                p.m_pieces.push_back({Piece::Kind::Number, {}, *n, {}});
            }
        }
    }
    return p;
}

void TextPattern::appendNumber(QString& out, const Number& n, const ItemMembers& m)
{
    // The value is widened first so that multiplying by 10 cannot overflow. The shift comes before
    // the factor, and the sign is judged last, on the final value: -2 with factor -10 and a sign
    // prints "+20". Negative values bring their own minus.
    long long v = m.*(n.member);
    if (n.per64)
        v >>= 6; // the game shifts, so -1 gives -1, not 0
    v *= n.factor;
    if (n.withSign && v >= 0)
        out += u'+';
    out += QString::number(v);
}

QString TextPattern::render(const ItemMembers& m, Game game, int choice, const QString& spellName) const
{
    QString out;
    out.reserve(48);
    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Literal:
            out += piece.literal;
            break;
        case Piece::Kind::Number:
            appendNumber(out, piece.a, m);
            break;
        case Piece::Kind::Range:
            appendNumber(out, piece.a, m);
            // The stored members are compared, not the printed numbers. With both ends at 3,
            // Diablo prints "3-3" and Hellfire "3".
            if (game == Game::Diablo || m.*(piece.a.member) != m.*(piece.b.member)) {
                out += u'-';
                appendNumber(out, piece.b, m);
            }
            break;
        case Piece::Kind::Choice:
            // An index outside the word list adds nothing and leaves the rest of the line intact.
            if (choice >= 0 && choice < m_choices.size())
                out += m_choices[choice];
            break;
        case Piece::Kind::Spell:
            out += spellName;
            break;
        }
    }
    return out;
}

// Joins the literals up to the first piece of any other kind, so a word choice or a spell name
// ends the label as well. It is empty when the pattern opens with such a piece.
QString TextPattern::label() const
{
    QString out;
    for (const Piece& piece : m_pieces) {
        if (piece.kind != Piece::Kind::Literal)
            break;
        out += piece.literal;
    }
    return out;
}

bool TextPattern::readsSpell() const
{
    for (const Piece& piece : m_pieces)
        if (piece.kind == Piece::Kind::Spell)
            return true;
    return false;
}

// For a range this is the lower end as written, the number before the dash. A pattern without
// numbers gives nullptr, which must be tested before the pointer is applied to a record.
const std::int32_t ItemMembers::*TextPattern::firstMember() const
{
    for (const Piece& piece : m_pieces)
        if (piece.kind == Piece::Kind::Number || piece.kind == Piece::Kind::Range)
            return piece.a.member;
    return nullptr;
}

} // namespace vandrel::describe
