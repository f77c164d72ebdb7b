#pragma once

#include "saves/SaveContents.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>

namespace vandrel::saves {

// What the games' archive gives this module: an inner file by name.
class InnerFiles {
public:
    struct Missing {};
    using Read = std::variant<QByteArray, Missing, QString>; // bytes, no such file, or why not

    virtual ~InnerFiles() = default;
    virtual Read read(const char* name) const = 0;
};

// Multiplayer saves, and heroes that were never saved, keep their items only
// as seeds the game regenerates them from: there is no record to take, so
// such a save lists its items made anew (see RegeneratedHero.h), and items
// cannot be put into it.
inline constexpr char PackedOnly[] = "this save holds its items only in packed form";

// Files of the modern port's stash ("stash.sv", "stash_spawn.hsv") are told by
// their name, as the port does; every other name is a hero's save.
bool isStashFileName(const QString& fileName);

// Lists the hero's items (or the stash's) from a save's inner files; the
// file name says whether it is a stash and whether its records are
// Hellfire's.  A failure is one line saying why.
std::variant<SaveContents, QString> readSave(const QString& fileName, const InnerFiles& files);

// A save file's inner files, read through the archive reader.
std::variant<std::unique_ptr<InnerFiles>, QString> openInnerFiles(const QString& path);

// Opens a save file read-only and lists it as above.
std::variant<SaveContents, QString> openSave(const QString& path);

} // namespace vandrel::saves
