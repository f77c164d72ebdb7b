#pragma once

#include "form/Game.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vandrel {

class CResDll;

// The 256 x 256 table of multiplier sub-list names.  Cells are created on
// first write, so an empty table costs nothing at start-up.
class NameTypeSubTable {
public:
    static constexpr int Size = 256;

    const QString& at(int code, int position) const
    {
        static const QString empty;
        if (code < 0 || code >= Size || position < 0 || position >= Size)
            return empty;
        const auto& row = m_rows[static_cast<size_t>(code)];
        return row.empty() ? empty : row[static_cast<size_t>(position)];
    }
    void set(int code, int position, const QString& text)
    {
        if (code < 0 || code >= Size || position < 0 || position >= Size)
            return;
        auto& row = m_rows[static_cast<size_t>(code)];
        if (row.empty())
            row.resize(Size);
        row[static_cast<size_t>(position)] = text;
    }
    void clear()
    {
        for (auto& row : m_rows)
            row.clear();
    }

private:
    std::array<std::vector<QString>, Size> m_rows;
};

// The program-wide state shared by several parts of the editor.
struct State {
    std::int16_t LoadingFields = 0;
    QString CurrentFileName;
    std::int16_t CurrentFileType = 0;
    bool GraphicDllFound = false;
    bool CancelSave = false;
    bool FirstWordFound = false;
    // Hellfire after a *.hif file was read or saved, Diablo after any other
    // file and after New Item; the user may switch it to see the item as the
    // other game shows it.  Set it through Editor::setItemGame.
    Game ItemGame = Game::Diablo;

    // Key1 to Key4 as drawn afresh when the item read last had the seed 0
    // (a blank item file); empty texts otherwise.
    std::array<QString, 4> SeedsDrawnOnRead;

    std::int16_t LastGraphic = -1;
    std::int16_t LastItemPlacement = -1;
    std::int16_t LastSpellName = -1;
    std::int16_t LastPrefix = -1;
    std::int16_t LastSuffix = -1;
    std::int16_t LastUnique = -1;
    std::int16_t LastItemType = -1;
    std::int16_t LastItemClass = -1;
    std::int16_t LastMagicType = -1;
    std::int16_t LastItemCode = -1;
    std::int16_t LastNameType = -1;

    NameTypeSubTable NameTypeSub;

    // 0 load folder, 1 save folder, 2..5 recent files 1..4, 6 occupancy mask.
    std::array<QString, 7> SettingValues;

    std::shared_ptr<CResDll> ResLib; // created by the first picture request
};

} // namespace vandrel
