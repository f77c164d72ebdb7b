// Draws the pictures of the shipped resource library and writes them, with
// the resource script that lists them, into one folder:
//   vandrel_makedll <item_pictures.tsv> <spell_pictures.tsv> <folder>
// The pictures are ours, drawn from the kind and name of each item graphic
// and spell, so the library carries no game art.

#include "BmpWriter.h"
#include "Pictures.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace makedll;

// Resource ids are base plus code: items take 1000 to 1226 and spells 2001 to 2052, so the ranges
// do not meet. Each table must have exactly as many rows as its count.
constexpr int ItemCount = 227;
constexpr int ItemBaseId = 1000;
constexpr int SpellCount = 52;
constexpr int SpellBaseId = 2001; // the picture library starts spells at 2001, not 2000

// Reads a tab-separated table, skipping empty lines and those starting with '#'. Every row
// returned has exactly the given number of cells, so callers index them without checking.
std::vector<std::vector<std::string>> readTable(const std::string& path, std::size_t columns)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream parts(line);
        std::string cell;
        // getline yields nothing after a final tab, so a row whose last cell is empty comes out
        // one short and is refused below.
        while (std::getline(parts, cell, '\t'))
            cells.push_back(cell);
        if (cells.size() != columns)
            throw std::runtime_error(path + ": wrong number of columns in: " + line);
        rows.push_back(cells);
    }
    return rows;
}

// Makes the row index equal to the code, which run relies on when it numbers the pictures. The
// size is checked first so that the loop stays within the rows. Codes are compared as text, so
// "07" does not pass for 7.
void expectCodes(const std::vector<std::vector<std::string>>& rows, int count, const std::string& what)
{
    if (static_cast<int>(rows.size()) != count)
        throw std::runtime_error(what + ": expected " + std::to_string(count) + " rows");
    for (int i = 0; i < count; ++i)
        if (rows[static_cast<std::size_t>(i)][0] != std::to_string(i))
            throw std::runtime_error(what + ": codes must run 0, 1, 2, ... in order");
}

// Item columns are code, kind, tint, cells and label; the label goes straight to drawItemPicture.
ItemLook lookOf(const std::vector<std::string>& row)
{
    ItemLook look{row[1], row[2], 1, 1};
    if (!isKnownKind(look.kind))
        throw std::runtime_error("item " + row[0] + ": unknown kind " + look.kind);
    // The size is only looked at once both numbers were read. The limit of 2 by 3 also keeps the
    // footprint inside the picture's header band.
    if (std::sscanf(row[3].c_str(), "%dx%d", &look.cellsWide, &look.cellsHigh) != 2 || look.cellsWide < 1
        || look.cellsWide > 2 || look.cellsHigh < 1 || look.cellsHigh > 3)
        throw std::runtime_error("item " + row[0] + ": cells must read like 2x3");
    return look;
}

// Both tables are read and their codes checked before anything is written. Kinds, cell sizes,
// schools and label lengths are checked only as each picture is made, so an error there leaves the
// earlier files in the folder. The folder must already exist, since opening a stream does not
// create it.
void run(const std::string& itemTable, const std::string& spellTable, const std::string& folder)
{
    const auto items = readTable(itemTable, 5);
    const auto spells = readTable(spellTable, 3);
    expectCodes(items, ItemCount, itemTable);
    expectCodes(spells, SpellCount, spellTable);

    std::ofstream script(folder + "/Vandrel.rc", std::ios::trunc);
    script << "// Written by vandrel_makedll: the item and spell pictures.\n";
    for (int code = 0; code < ItemCount; ++code) {
        const auto& row = items[static_cast<std::size_t>(code)];
        const std::string name = "item_" + std::to_string(ItemBaseId + code) + ".bmp";
        writeBmp(drawItemPicture(code, lookOf(row), row[4]), folder + "/" + name, Storage::Rle8WhenSmaller);
        script << ItemBaseId + code << " BITMAP \"" << name << "\"\n";
    }
    for (int code = 0; code < SpellCount; ++code) {
        const auto& row = spells[static_cast<std::size_t>(code)];
        const std::string name = "spell_" + std::to_string(SpellBaseId + code) + ".bmp";
        writeBmp(drawSpellPicture(code, row[1], row[2]), folder + "/" + name, Storage::Rle8WhenSmaller);
        script << SpellBaseId + code << " BITMAP \"" << name << "\"\n";
    }
    // A failed open leaves the stream in a failed state that later output does not clear, so one
    // check after both loops still finds it.
    if (!script)
        throw std::runtime_error("cannot write " + folder + "/Vandrel.rc");

    // The picture boxes' design-time pictures stay plain for any reader.
    writeBmp(drawItemPlaceholder(), folder + "/placeholder_item.bmp", Storage::Plain);
    writeBmp(drawSpellPlaceholder(), folder + "/placeholder_spell.bmp", Storage::Plain);
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 when the run fails and 0 on success, so a build
// step can stop on any error.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: vandrel_makedll <item_pictures.tsv> <spell_pictures.tsv> <folder>\n";
        return 2;
    }
    try {
        run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "vandrel_makedll: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
