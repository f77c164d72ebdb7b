/*
 * Reads a save once and joins two views of it: the items readSave lists, and the packed forms kept
 * in the hero file inside the same archive. The slot name is the link between them, as the key of
 * the packed table and as what newItem looks up. A failure to open or read the save is returned as
 * one line of text, while a missing packed form only leaves its entry out.
 */
#include "vault/SaveItems.h"

#include "saves/HeroFile.h"
#include "saves/ItemLayout.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"

#include <QFileInfo>

#include <array>
#include <string_view>

namespace vandrel::vault {

namespace {

// The hero file in whichever mode of play it was saved.
std::optional<saves::HeroFile> heroOf(const saves::InnerFiles& files)
{
    const saves::InnerFiles::Read read = files.read("hero");
    const QByteArray* encoded = std::get_if<QByteArray>(&read);
    if (!encoded)
        return std::nullopt;
    constexpr std::array<std::string_view, 4> Passwords{saves::SinglePlayerPassword, saves::MultiPlayerPassword,
                                                        saves::SharewareSinglePlayerPassword,
                                                        saves::SharewareMultiPlayerPassword};
    // The mode is not known beforehand, so each password is tried until one decodes. The first
    // that does settles it: if the plain bytes then do not read as a hero, no other password is
    // tried.
    for (const std::string_view password : Passwords) {
        auto decoded = saves::decodeInnerFile(*encoded, password);
        if (const QByteArray* plain = std::get_if<QByteArray>(&decoded)) {
            auto hero = saves::HeroFile::read(*plain);
            if (auto* file = std::get_if<saves::HeroFile>(&hero))
                return std::move(*file);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<saves::PackedItem> packedAt(const saves::HeroFile& hero, const QString& slot)
{
    const auto parsed = saves::parseSlot(slot);
    const saves::Place* place = std::get_if<saves::Place>(&parsed);
    // A slot name that does not parse, or a place without an index, has no packed form to fetch.
    if (!place || !place->index)
        return std::nullopt;
    switch (place->area) {
    case saves::Area::Body: return hero.body(*place->index);
    case saves::Area::Inventory: return hero.inventory(*place->index);
    case saves::Area::Belt: return hero.belt(*place->index);
    case saves::Area::Stash: break;
    }
    return std::nullopt;
}

} // namespace

// The item should come from this object's own contents, since its packed form is found by slot
// alone.
NewItem SaveItems::newItem(const saves::SavedItem& item) const
{
    NewItem n;
    n.record = item.record;
    n.origin = {contents.hellfire, contents.shareware, contents.multiplayer};
    // Asking contains() first keeps "no packed form" apart from an empty one: value() would give
    // an empty array for a missing slot.
    n.packed = packed.contains(item.slot) ? std::optional(packed.value(item.slot)) : std::nullopt;
    n.file = path;
    n.hero = contents.hero;
    n.slot = item.slot;
    return n;
}

std::variant<SaveItems, QString> readSaveItems(const QString& path)
{
    SaveItems items;
    items.path = QFileInfo(path).absoluteFilePath();
    auto files = saves::openInnerFiles(path);
    if (const QString* why = std::get_if<QString>(&files))
        return *why;
    // A reference into the unique_ptr held by `files`, which must stay alive until the hero has
    // been read.
    const saves::InnerFiles& inner = *std::get<std::unique_ptr<saves::InnerFiles>>(files);
    auto contents = saves::readSave(path, inner);
    if (const QString* why = std::get_if<QString>(&contents))
        return *why;
    items.contents = std::get<saves::SaveContents>(std::move(contents));
    // A stash file is done here, with no hero looked for and the packed table left empty.
    if (saves::isStashFileName(path))
        return items;
    if (const auto hero = heroOf(inner))
        for (const saves::SavedItem& item : items.contents.items)
            if (const auto packed = packedAt(*hero, item.slot); packed && !packed->isEmpty()) {
                // The bytes are copied into the table, as `packed` is gone at the end of each
                // round.
                const auto& bytes = packed->bytes();
                items.packed.insert(item.slot, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
            }
    return items;
}

QString slotHolding(const saves::SaveContents& contents, const QByteArray& record, const QString& preferred)
{
    // The preferred slot is tried first because records can be equal: with the same record in two
    // slots, a search from the start would name the first even when the second was meant.
    if (const saves::SavedItem* item = saves::findSlot(contents, preferred); item && item->record == record)
        return preferred;
    for (const saves::SavedItem& item : contents.items)
        if (item.record == record)
            return item.slot;
    return {};
}

} // namespace vandrel::vault
