/*
 * Gives the lower-case word for a game or a box colour, falling back to "diablo" and "white" for
 * values not matched explicitly.
 */
#include "describe/Description.h"

namespace vandrel::describe {

QString gameWord(Game game)
{
    return game == Game::Hellfire ? QStringLiteral("hellfire") : QStringLiteral("diablo");
}

QString colourWord(BoxColour colour)
{
    switch (colour) {
    case BoxColour::Blue:
        return QStringLiteral("blue");
    case BoxColour::Gold:
        return QStringLiteral("gold");
    case BoxColour::White:
        break;
    }
    return QStringLiteral("white");
}

} // namespace vandrel::describe
