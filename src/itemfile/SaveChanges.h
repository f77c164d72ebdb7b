#pragma once

#include "form/Editor.h"

#include <QString>

#include <variant>
#include <vector>

namespace vandrel::itemfile {

// One value that a save does not keep as the fields hold it.
struct SaveChange {
    enum class Why {
        OutOfRange,  // the checks put another value in its place
        NotANumber,  // the same, for a text that is no number
        NoCp1252,    // a name with letters the game's code page lacks
        NotExact,    // a number the record keeps only rounded
        NotItsList,  // a code other than that of the entry its list shows
        NotInFormat, // the format has no place for it
        FreshSeed,   // the seed 0 of a blank item file, drawn afresh on reading
    };
    Why why;
    QString field;
    QString before; // the field's value before the save
    QString saved;  // what reading the saved file back shows
    QString list;   // for NotItsList: the list whose entry is saved
};

// Runs the checks a save runs, which repair the fields just as the save
// does, builds the file the save would write to `path`, and lists the values
// that reading it back would not show as the fields held them; or says why
// the item cannot be saved at all.
std::variant<std::vector<SaveChange>, QString> changesOnSave(Editor& ed, const QString& path);

// One line for the user: "Key1 256 is out of range, saved as 0"; with
// `wouldBe`, for a save that did not happen: "..., would be saved as 0".
QString describeChange(const SaveChange& change, bool wouldBe = false);

} // namespace vandrel::itemfile
