#pragma once

#include "describe/ItemMembers.h"
#include "form/Game.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace vandrel::describe {

// A line as the game tables write it, made ready to fill from a record:
//   {F}        member F as a plain number      {F:+}   with a sign, "+0" for 0
//   {F/64:+}   F shifted right by 6, signed    {10*F}  {-10*F}  the product
//   {A}-{B}    a range; Hellfire prints one number when both ends are equal
//   {a|b|c}    one word, picked by the caller  {spell_name(_iSpell)}
//   {SPACE}    a single blank                  {STALE} no text of its own
class TextPattern {
public:
    // Nothing when the pattern names a member or form it does not know.
    static std::optional<TextPattern> compile(const QString& pattern);

    // The text for a record; `choice` picks the word of a {a|b|c} piece.
    // `spellName` supplies the name for {spell_name(_iSpell)}.
    QString render(const ItemMembers& m, Game game, int choice = 0, const QString& spellName = {}) const;

    bool isStale() const { return m_stale; }
    int choiceCount() const { return static_cast<int>(m_choices.size()); }
    bool readsSpell() const;
    // The text in front of the first number ("Resist Fire : "), for lines
    // that replace the number with a fixed text.
    QString label() const;
    // The member the first number reads, or nullptr.
    const std::int32_t ItemMembers::*firstMember() const;

private:
    struct Number {
        const std::int32_t ItemMembers::*member = nullptr;
        int factor = 1;
        bool per64 = false;
        bool withSign = false;
    };
    struct Piece {
        enum class Kind { Literal, Number, Range, Choice, Spell } kind = Kind::Literal;
        QString literal;
        Number a, b;
    };

    static std::optional<Number> number(const QString& inside);
    static void appendNumber(QString& out, const Number& n, const ItemMembers& m);

    std::vector<Piece> m_pieces;
    QStringList m_choices;
    bool m_stale = false;
};

} // namespace vandrel::describe
