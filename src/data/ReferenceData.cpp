#include "data/ReferenceData.h"

#include "text/Cp1252.h"

#include <array>

namespace vandrel::data {

namespace {

enum class Section { Ignored, Graphics, Placements, Spells, Affixes, Uniques, ItemTypes, ItemClasses, MagicTypes, ItemCodes, NameTypeSub, End };

struct Header {
    const char* line;
    Section section;
};

constexpr std::array<Header, 12> Headers{{
    {"[ItemGraphicList]", Section::Graphics},
    {"[ItemPlacment]", Section::Placements},
    {"[SpellList]", Section::Spells},
    {"[Prefix/SuffixList]", Section::Affixes},
    {"[UniqueList]", Section::Uniques},
    {"[ItemType]", Section::ItemTypes},
    {"[ItemClass]", Section::ItemClasses},
    {"[MagicType]", Section::MagicTypes},
    {"[ItemCode]", Section::ItemCodes},
    {"[NameTypeSub]", Section::NameTypeSub},
    {"[End]", Section::End},
    {"[Warning!]", Section::Ignored},
}};

// Headers are compared exactly: a trailing blank or another letter case makes
// an ordinary data line.
bool headerOf(QByteArrayView line, Section& section)
{
    for (const Header& h : Headers) {
        if (line == QByteArrayView(h.line)) {
            section = h.section;
            return true;
        }
    }
    return false;
}

// The number of a sub-list opening line: up to three digits after the
// bracket; no digits give 0.
int subListNumber(QByteArrayView line)
{
    int n = 0;
    for (qsizetype i = 1; i < 4 && i < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

class SubListWriter {
public:
    explicit SubListWriter(NameTypeSubTable& table) : m_table(table) {}

    void open(int number)
    {
        m_number = number;
        m_position = 0; // opened again: writes over its earlier names from the top
    }
    // Lines with no room in the table (before the first opening line, under a
    // number above 255, past position 255) are skipped.
    void add(const QString& name)
    {
        if (m_number < 0 || m_number >= NameTypeSubTable::Size || m_position >= NameTypeSubTable::Size)
            return;
        m_table.set(m_number, m_position++, name);
    }

private:
    NameTypeSubTable& m_table;
    int m_number = -1;
    int m_position = 0;
};

} // namespace

ReferenceData parseReferenceData(QByteArrayView bytes)
{
    ReferenceData d;
    SubListWriter subLists(d.nameTypeSub);
    Section section = Section::Ignored;

    auto listOf = [&d](Section s) -> QStringList* {
        switch (s) {
        case Section::Graphics: return &d.graphics;
        case Section::Placements: return &d.placements;
        case Section::Spells: return &d.spells;
        case Section::Affixes: return &d.affixes;
        case Section::Uniques: return &d.uniques;
        case Section::ItemTypes: return &d.itemTypes;
        case Section::ItemClasses: return &d.itemClasses;
        case Section::MagicTypes: return &d.magicTypes;
        case Section::ItemCodes: return &d.itemCodes;
        default: return nullptr;
        }
    };

    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        // A line ends at CR LF, at a lone CR, or (as files written on this
        // platform do) at a lone LF.
        qsizetype end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end;
        if (pos < n && bytes[pos] == '\r')
            ++pos;
        if (pos < n && bytes[pos] == '\n')
            ++pos;

        if (line.isEmpty() || headerOf(line, section))
            continue;
        if (QStringList* list = listOf(section)) {
            list->push_back(text::fromCp1252(line.data(), line.size()));
        } else if (section == Section::NameTypeSub) {
            if (line[0] == '[')
                subLists.open(subListNumber(line));
            else
                subLists.add(text::fromCp1252(line.data(), line.size()));
        } else if (section == Section::End) {
            d.checkText += text::fromCp1252(line.data(), line.size());
        }
    }
    return d;
}

} // namespace vandrel::data
