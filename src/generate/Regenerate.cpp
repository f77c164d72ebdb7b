/*
 * Rebuilds an item's record from its 19 packed bytes, and converts between items, record bytes and
 * packed bytes. The rebuilding checks the base index, lets a fresh Maker run the generator that
 * the creation info selects, and then lays packed values over the result. Encoding and decoding
 * walk the same field table, so the two directions agree on offsets, widths and signs. The packed
 * layout has no such table and is written out separately for reading and writing.
 */
#include "generate/Regenerate.h"

#include "generate/Maker.h"
#include "generate/RecordFields.h"

#include <algorithm>
#include <cstring>

namespace vandrel::generate {

namespace {

constexpr int GoldIndex = 0;
constexpr int EarIndex = 23;
constexpr int EarGraphic = 19;    // and the two after it, by the victim's class
constexpr int SmallGoldLimit = 1000, MediumGoldLimit = 2500;
constexpr int GoldGraphic[] = {4, 5, 6}; // small, medium, large pile

// Builds the number from its highest byte down: the bytes 34 12 (hex) with width 2 give 0x12, then
// 0x1234. The result is unsigned; decodeRecord works out the sign itself.
std::uint32_t readLe(std::span<const std::uint8_t> bytes, size_t at, int width)
{
    std::uint32_t v = 0;
    for (int k = width - 1; k >= 0; --k)
        v = v << 8 | bytes[at + static_cast<size_t>(k)];
    return v;
}

// Bits above the width are dropped, so -1 passed as 0xFFFFFFFF fills a one-byte field with 0xFF.
void writeLe(std::span<std::uint8_t> bytes, size_t at, int width, std::uint32_t v)
{
    for (int k = 0; k < width; ++k)
        bytes[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// An ear keeps its victim's name in the packed bytes, seven bits a character.
void makeEar(Maker& maker, const PackedItem& p)
{
    maker.plain(EarIndex);
    // The low byte of the value is left out of the name, as it carries the graphic and the ear's
    // value.
    const std::uint8_t codes[16] = {
        std::uint8_t(p.createInfo >> 8), std::uint8_t(p.createInfo), std::uint8_t(p.seed >> 24),
        std::uint8_t(p.seed >> 16),      std::uint8_t(p.seed >> 8),  std::uint8_t(p.seed),
        p.identifiedAndQuality,          p.durability,               p.maxDurability,
        p.charges,                       p.maxCharges,               std::uint8_t(p.value >> 8),
        std::uint8_t(p.portFlags >> 24), std::uint8_t(p.portFlags >> 16), std::uint8_t(p.portFlags >> 8),
        std::uint8_t(p.portFlags)};
    // One element more than there are codes: it stays zero and ends a name of 16 letters. A zero
    // code ends a shorter name earlier.
    char victim[17] = {};
    for (size_t k = 0; k < 16; ++k)
        victim[k] = static_cast<char>(codes[k] & 0x7F);
    Item& it = maker.item;
    it.name.assign({"Ear of ", std::string_view(victim)});
    if (maker.rules.port())
        it.identifiedName.assign(std::string_view(victim));
    // Bits 6 and 7 pick the graphic and the low six bits are the value: a low byte of 0x85 gives
    // graphic 2 + 19 = 21 and value 5.
    it.cursor = ((p.value >> 6) & 3) + EarGraphic;
    it.value = p.value & 0x3F;
    it.createInfo = p.createInfo;
    it.seed = p.seed;
}

void makeGold(Maker& maker, const PackedItem& p)
{
    maker.plain(GoldIndex);
    Item& it = maker.item;
    it.seed = p.seed;
    it.createInfo = p.createInfo;
    it.value = p.value;
    // 1000 is still a small pile, 1001 to 2499 a medium one, and 2500 already a large one.
    it.cursor = GoldGraphic[p.value <= SmallGoldLimit ? 0 : p.value < MediumGoldLimit ? 1 : 2];
}

// What loading takes from the packed bytes after the generator has run.
void layOverPacked(Item& it, const PackedItem& p, bool port)
{
    // A byte of 5 means identified with quality 2. The port's branch leaves the quality as the
    // generator set it.
    it.identified = p.identifiedAndQuality & 1;
    if (!port) {
        it.quality = p.identifiedAndQuality >> 1;
        it.durability = p.durability;
        it.maxDurability = p.maxDurability;
        it.charges = p.charges;
        it.maxCharges = p.maxCharges;
        return;
    }
    // The port keeps its limits: durability within 1..maximum, charges
    // within what the generator gave.
    it.maxDurability = p.maxDurability;
    // std::clamp needs a lower bound no higher than the upper one, so a maximum of 0 is handled
    // apart. With a maximum of 30, a packed 0 becomes 1 and a packed 45 becomes 30.
    it.durability = it.maxDurability == 0 ? 0 : std::clamp<int>(p.durability, 1, it.maxDurability);
    // On the right, maxCharges is still the generator's number, and it must be settled before the
    // charges are limited by it. With 40 generated, a packed 50 of 60 becomes 40 of 40.
    it.maxCharges = std::clamp<int>(p.maxCharges, 0, std::max(it.maxCharges, 0));
    it.charges = std::clamp<int>(p.charges, 0, it.maxCharges);
}

// The base index in the numbering of the tables, or -1 when this game has
// no such item under the rules.  Packed items come in the numbering of the
// game's item files: a shareware save's own numbers are turned into it
// before they get here.
int tableIndexOf(int index, const Rules& rules, const Tables& tables)
{
    if (index < 0 || index >= static_cast<int>(tables.bases.size()))
        return -1;
    const BaseItem& base = tables.bases[static_cast<size_t>(index)];
    // The port hides what its Diablo mode does not have.
    if (rules.port() && base.name.empty())
        return -1;
    // The shareware version has no such item, or the port clears it.
    if (rules.shareware && (!base.available || (rules.port() && base.portClears)))
        return -1;
    return index;
}

} // namespace

// The fields lie without gaps, the last one ending at 15 + 4 = 19, which is Size.
PackedItem PackedItem::fromBytes(std::span<const std::uint8_t, Size> b)
{
    PackedItem p;
    p.seed = readLe(b, 0, 4);
    p.createInfo = static_cast<std::uint16_t>(readLe(b, 4, 2));
    p.baseIndex = static_cast<std::uint16_t>(readLe(b, 6, 2));
    p.identifiedAndQuality = b[8];
    p.durability = b[9];
    p.maxDurability = b[10];
    p.charges = b[11];
    p.maxCharges = b[12];
    p.value = static_cast<std::uint16_t>(readLe(b, 13, 2));
    p.portFlags = readLe(b, 15, 4);
    return p;
}

// Mirrors the offsets of fromBytes, so bytes read there come back unchanged; a change of layout
// has to be made in both.
std::array<std::uint8_t, PackedItem::Size> PackedItem::bytes() const
{
    std::array<std::uint8_t, Size> b{};
    writeLe(b, 0, 4, seed);
    writeLe(b, 4, 2, createInfo);
    writeLe(b, 6, 2, baseIndex);
    b[8] = identifiedAndQuality;
    b[9] = durability;
    b[10] = maxDurability;
    b[11] = charges;
    b[12] = maxCharges;
    writeLe(b, 13, 2, value);
    writeLe(b, 15, 4, portFlags);
    return b;
}

// The early returns leave both items at their defaults, so a caller has to look at the outcome
// first.
Regenerated regenerate(const PackedItem& packed, const Rules& rules)
{
    Regenerated result;
    if (packed.baseIndex == PackedItem::EmptySlot)
        return result;
    const Tables& tables = tablesFor(rules);
    const int base = tableIndexOf(packed.baseIndex, rules, tables);
    if (base < 0) {
        result.outcome = rules.port() ? Outcome::Dropped : Outcome::OutsideTables;
        return result;
    }
    Maker maker(rules, tables);
    // Bits 1 to 4 of the port's flags, a number from 0 to 15: flags of 0x0B give 5.
    maker.uniqueOffset = static_cast<int>((packed.portFlags >> 1) & 0xF);
    const std::uint16_t ci = packed.createInfo;
    // The port never lets store or floor-item bits turn a unique into
    // something else.
    const bool unique = rules.port() && (ci & create_flag::Unique);
    bool made = true;
    bool ear = false;
    // The base index is looked at before the creation info, because an ear's creation info holds
    // two letters of the name and would select a generator by chance.
    if (base == EarIndex) {
        makeEar(maker, packed);
        ear = true;
    } else if (base == GoldIndex) {
        makeGold(maker, packed);
    } else if (ci == 0) {
        maker.plain(base);
        maker.item.seed = packed.seed;
    } else if ((ci & create_flag::Town) && !unique) {
        made = maker.town(base, packed.seed, ci);
    } else if ((ci & create_flag::Useful) == create_flag::Useful && !unique) {
        // Reached when the whole Useful mask is set, not just a part of it. The packed base is not
        // passed on, so the base index reported below is the finished item's.
        maker.useful(packed.seed, ci & create_flag::Level);
    } else {
        made = maker.dungeon(base, packed.seed, ci);
    }
    // Tested before made, so this outcome wins when both apply.
    if (maker.outsideTables) {
        result.outcome = Outcome::OutsideTables;
        return result;
    }
    if (!made) {
        result.outcome = Outcome::Dropped;
        return result;
    }
    Item& it = maker.item;
    if (rules.port()) {
        it.portFlags = packed.portFlags;
        if (rules.hellfire())
            it.portFlags |= 1;
    }
    // Copied before the packed bytes go over it; the port's flags are already in.
    result.generated = it;
    // An ear's quality, durability and charge bytes are letters of its name and would end up as
    // numbers in the item.
    if (!ear)
        layOverPacked(it, packed, rules.port());
    result.item = it;
    result.outcome = Outcome::Made;
    result.baseIndex = it.baseIndex;
    result.draws = maker.rng.steps();
    return result;
}

std::vector<std::uint8_t> encodeRecord(const Item& item, Game game)
{
    std::vector<std::uint8_t> record(game == Game::Hellfire ? 372 : 368, 0);
    // The test on a field's end keeps Hellfire's flags out of a Diablo record: 368 + 4 = 372 lies
    // beyond 368.
    for (const RecordField& f : RecordNumbers)
        if (static_cast<size_t>(f.offset + f.width) <= record.size())
            writeLe(record, static_cast<size_t>(f.offset), f.width, static_cast<std::uint32_t>(f.get(item)));
    // The two names fill their space exactly: 61 + 64 = 125, where the second starts, and 125 + 64
    // = 189, where the location follows.
    std::memcpy(record.data() + UnidentifiedNameOffset, item.name.bytes().data(), 64);
    std::memcpy(record.data() + IdentifiedNameOffset, item.identifiedName.bytes().data(), 64);
    return record;
}

Item decodeRecord(std::span<const std::uint8_t> record, Game game)
{
    Item item;
    // A Diablo record is cut at 368 even when more bytes are given. Fields past the end of a short
    // record keep the defaults of Item.
    const size_t size = game == Game::Hellfire ? std::min<size_t>(record.size(), 372) : std::min<size_t>(record.size(), 368);
    for (const RecordField& f : RecordNumbers) {
        if (static_cast<size_t>(f.offset + f.width) > size)
            continue;
        std::uint32_t v = readLe(record, static_cast<size_t>(f.offset), f.width);
        std::int64_t value = v;
        // A signed byte of 0xFF reads as 255; its top bit is set, so 256 is taken off and -1
        // remains. Unsigned fields keep 255.
        if (f.isSigned && f.width < 4 && (v >> (8 * f.width - 1)) != 0)
            value -= std::int64_t(1) << (8 * f.width);
        else if (f.isSigned && f.width == 4)
            value = static_cast<std::int32_t>(v);
        f.put(item, value);
    }
    auto name = [&](int offset) {
        if (record.size() < static_cast<size_t>(offset + 64))
            return std::string_view();
        // The limit of 64 stops a name without a closing zero from running into the next field.
        const char* text = reinterpret_cast<const char*>(record.data() + offset);
        return std::string_view(text, strnlen(text, 64));
    };
    item.name.assign(name(UnidentifiedNameOffset));
    item.identifiedName.assign(name(IdentifiedNameOffset));
    return item;
}

PackedItem packedOf(const Item& item)
{
    PackedItem p;
    p.seed = item.seed;
    p.createInfo = item.createInfo;
    // A base index of -1 turns into 0xFFFF, which is EmptySlot.
    p.baseIndex = static_cast<std::uint16_t>(item.baseIndex);
    p.identifiedAndQuality = static_cast<std::uint8_t>((item.identified != 0 ? 1 : 0) | (item.quality << 1));
    // The record's numbers are wider than a packed byte: 300 is stored as 255 and -1 as 0, where a
    // bare cast would turn 300 into 44.
    p.durability = static_cast<std::uint8_t>(std::clamp(item.durability, 0, 255));
    p.maxDurability = static_cast<std::uint8_t>(std::clamp(item.maxDurability, 0, 255));
    p.charges = static_cast<std::uint8_t>(std::clamp(item.charges, 0, 255));
    p.maxCharges = static_cast<std::uint8_t>(std::clamp(item.maxCharges, 0, 255));
    p.value = item.baseIndex == GoldIndex ? static_cast<std::uint16_t>(item.value) : 0;
    p.portFlags = item.portFlags;
    return p;
}

} // namespace vandrel::generate
