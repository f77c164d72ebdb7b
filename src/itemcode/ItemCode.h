#pragma once

#include "form/Game.h"
#include "generate/Regenerate.h"
#include "generate/Rules.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace vandrel::itemcode {

// An item as one token of text that a player posts and another pastes or
// clicks: "vandrel:" and base64url digits.  An item the game rebuilds exactly
// from its 19 packed bytes is coded from those, the game and the rules (and
// a byte for the values the games set on every item they keep: the port's
// animation values, the usable flag); any other from its whole record,
// compressed.  Either way the code gives back the very same bytes.

inline constexpr char Scheme[] = "vandrel:";
inline constexpr qsizetype MaxPackedLength = 60; // characters, "vandrel:" included
inline constexpr qsizetype MaxLength = 700;

enum class Kind { Packed, Record };

// An item as its file or save holds it: the game's record, 368 bytes for
// Diablo, 372 with Hellfire's tail.
struct Item {
    Game game = Game::Diablo;
    QByteArray record;

    friend bool operator==(const Item&, const Item&) = default;
};

struct Code {
    QString text;
    Kind kind = Kind::Record;
};

struct Decoded {
    Item item;
    Kind kind = Kind::Record;
    // A packed code's own: the bytes the game rebuilds the item from and
    // the rules it rebuilds it by.
    std::optional<generate::PackedItem> packed;
    std::optional<generate::Rules> rules;
};

// Whether a text is meant as a code: it starts with "vandrel:", in any
// letter case, as a link's scheme may come.
bool isCodeText(QStringView text);

// The code in a text as people paste or type it, as "vandrel:BODY": the last
// word that starts with "vandrel:" (a forum post ends with its code), less a
// link's "//" after the scheme and what a sentence or a link puts around it;
// or else a text that is nothing but a whole, sound code without its
// "vandrel:" (blanks around aside).  Empty when the text holds no code.
QString codeInText(QStringView text);

// The code of an item; why there is none (a record of the wrong length) in
// one line.
std::variant<Code, QString> encode(const Item& item);

// The item a code holds, or why the code gives none in one line.  A code is
// a stranger's text: its length is bounded and its checks pass before
// anything is allocated or decoded, and nothing is ever half-decoded.
std::variant<Decoded, QString> decode(QStringView text);

// The rules a packed code may name, in the order they are tried: the port's
// before the original game's, single-player before multiplayer.
std::vector<generate::Rules> packedRules(Game game);

} // namespace vandrel::itemcode
