/*
 * Sums character widths from the tables, counting characters beyond the table as zero, to tell
 * whether a name fits its engine's limit.
 */
#include "generate/Names.h"

namespace vandrel::generate {

namespace {

int widthOf(char c, const Tables& tables)
{
    const auto code = static_cast<unsigned char>(c);
    return code < tables.nameWidths.size() ? tables.nameWidths[code] : 0;
}

} // namespace

bool nameFits(std::string_view name, const Tables& tables, Engine engine)
{
    if (engine == Engine::Original) {
        int width = 0;
        for (char c : name) {
            width += widthOf(c, tables);
            if (width >= 125)
                return false;
        }
        return true;
    }
    int width = 0;
    for (char c : name)
        width += widthOf(c, tables) + 2;
    // Takes back the last character's gap, so 253 pixels still fit.
    return width - 2 < 254;
}

} // namespace vandrel::generate
