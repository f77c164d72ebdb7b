/*
 * Gathers the items the plan would not carry over and hands them to the vault in a single call.
 * Each entry joins the record from the plan with the packed form read from the source hero at the
 * same area and index, so plan and source must belong to the same hero.
 */
#include "heroconvert/KeepInVault.h"

#include <QFileInfo>

namespace vandrel::heroconvert {

namespace {

QByteArray packedIn(const saves::HeroFile& hero, const ItemFate& f)
{
    const saves::PackedItem packed = f.area == saves::Area::Body ? hero.body(f.index)
                                   : f.area == saves::Area::Belt ? hero.belt(f.index)
                                                                 : hero.inventory(f.index);
    // Copies the bytes out, as `packed` is a local that ends with this call.
    return QByteArray(reinterpret_cast<const char*>(packed.bytes().data()), saves::PackedItem::Size);
}

} // namespace

std::variant<std::vector<qint64>, QString> keepInVault(vault::Vault& vault, const SourceHero& source, const ConversionPlan& plan)
{
    std::vector<vault::NewItem> items;
    const QString file = QFileInfo(source.path).absoluteFilePath();
    for (const ItemFate& f : plan.items) {
        if (plan.keeps(f, true))
            continue;
        vault::NewItem item;
        item.record = f.source;
        item.origin = {source.mode.hellfire, source.mode.shareware, source.mode.multiplayer};
        item.packed = packedIn(source.hero, f);
        item.file = file;
        item.hero = plan.hero;
        item.slot = f.slot;
        items.push_back(std::move(item));
    }
    // With nothing to keep, the vault is not touched and the empty list counts as success.
    if (items.empty())
        return std::vector<qint64>();
    return vault.add(items);
}

} // namespace vandrel::heroconvert
