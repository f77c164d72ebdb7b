#include "itemcode/ItemCode.h"

#include "itemcode/CodeText.h"

#include <QRegularExpression>
#include <QtEndian>

#include <iterator>
#include <span>

namespace vandrel::itemcode {

namespace {

// The payload of version 1: a byte of version and kind, a byte of flags,
// the item, and the CRC-32 of all before it (little-endian).  A packed item
// is its 19 bytes and a byte of state; a record item the record compressed.
// Version 2 is an item found in play, in as few bytes as will do: a byte of
// version and flags, the 19 packed bytes, one number of the played members
// and the state, those members' values, and the CRC-32.  Codes of version 1
// stay as they are, byte for byte: players keep them.
constexpr int Version = 2; // the latest
constexpr int PackedVersion = 1, PlayedVersion = 2;
constexpr int PackedKind = 0, RecordKind = 1;
constexpr int StateBits = 2;
constexpr std::uint8_t HellfireFlag = 1, OriginalFlag = 2, SharewareFlag = 4, MultiplayerFlag = 8;
constexpr qsizetype HeadSize = 2, CrcSize = 4;
constexpr qsizetype PackedItemSize = qsizetype(generate::PackedItem::Size) + 1;
constexpr qsizetype PackedPayload = HeadSize + PackedItemSize + CrcSize;

// What the games set on an item they keep, besides what they make of its
// packed bytes: the port writes the same animation values into every record
// it saves, and a hero's items carry whether the hero can use them.  Without
// these an item taken from a save would never be the game's own byte for
// byte.
constexpr std::uint8_t PortAnimationState = 1, UsableState = 2;
struct StateField {
    int offset;
    qint32 value;
    std::uint8_t state;
};
constexpr StateField StateFields[] = {
    {32, 1, PortAnimationState},  // the animation frame
    {36, 96, PortAnimationState}, // the sprite's width
    {40, 16, PortAnimationState}, // its drawing offset
    {356, 1, UsableState},        // the hero meets the requirements
};

std::uint8_t stateOf(const QByteArray& record)
{
    std::uint8_t state = PortAnimationState | UsableState;
    for (const StateField& f : StateFields)
        if (qFromLittleEndian<qint32>(record.constData() + f.offset) != f.value)
            state &= std::uint8_t(~f.state);
    return state;
}

void setState(QByteArray& record, std::uint8_t state)
{
    for (const StateField& f : StateFields)
        if (state & f.state)
            qToLittleEndian(f.value, record.data() + f.offset);
}

// What play and the port's loading change in a record the game made,
// besides what its packed bytes keep (durability, charges, identified):
// where the item last lay on the floor, how far its animation ran, whether
// it may be picked up, the port's own flags, the values the state byte may
// miss, each a 32-bit member (the select flag with its padding); and the
// stale bytes the port leaves behind a name it wrote over a longer one.
// Ordered by how often they differ: the first five share the first byte of
// the mask with the state.
enum class Played { Member, NameTail };
struct PlayedField {
    int offset;
    Played what;
};
constexpr int NameLength = 64;
constexpr PlayedField PlayedFields[] = {
    {12, Played::Member},    // its x on the floor
    {16, Played::Member},    // its y
    {28, Played::Member},    // the animation's length
    {32, Played::Member},    // its frame
    {48, Played::Member},    // whether it may be picked up
    {364, Played::Member},   // the port's flags
    {126, Played::NameTail}, // behind the identified name
    {20, Played::Member},    // whether it is animated
    {52, Played::Member},    // whether it is drawn last
    {44, Played::Member},    // whether it is to be deleted
    {36, Played::Member},    // the sprite's width
    {40, Played::Member},    // its drawing offset
    {356, Played::Member},   // the hero meets the requirements
    {62, Played::NameTail},  // behind the name
};
constexpr int PlayedFieldCount = int(std::size(PlayedFields));
static_assert(PlayedFieldCount + StateBits <= 32);

void appendNumber(QByteArray& bytes, quint32 n)
{
    // Seven bits a byte, the low ones first; the top bit says more follow.
    while (n >= 0x80) {
        bytes += char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    bytes += char(n);
}

std::optional<quint32> takeNumber(QByteArrayView& bytes)
{
    quint64 n = 0;
    for (int i = 0; i < 5 && !bytes.isEmpty(); ++i) {
        const std::uint8_t b = std::uint8_t(bytes.front());
        bytes = bytes.sliced(1);
        n |= quint64(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return n <= 0xFFFFFFFFu ? std::optional(quint32(n)) : std::nullopt;
    }
    return std::nullopt;
}

// Where the bytes behind the name the game wrote begin: past its end.
int tailStart(const QByteArray& record, int name)
{
    const int end = int(QByteArrayView(record).sliced(name, NameLength).indexOf('\0'));
    return end < 0 ? NameLength : end + 1;
}

struct PlayedValues {
    quint32 mask = 0;  // the members that differ
    QByteArray values; // each one's value
};

// The played values that turn the record the game makes into the item's:
// the members that differ and each one's value (a name's tail as where its
// bytes start, how many, and the bytes); nothing when any other byte
// differs as well.
std::optional<PlayedValues> playedValues(QByteArray made, const QByteArray& item)
{
    quint32 mask = 0;
    QByteArray values;
    for (int i = 0; i < PlayedFieldCount; ++i) {
        const int at = PlayedFields[i].offset;
        if (PlayedFields[i].what == Played::Member) {
            const quint32 wanted = qFromLittleEndian<quint32>(item.constData() + at);
            if (qFromLittleEndian<quint32>(made.constData() + at) == wanted)
                continue;
            mask |= 1u << i;
            appendNumber(values, wanted);
            qToLittleEndian(wanted, made.data() + at);
            continue;
        }
        int from = tailStart(made, at), to = NameLength;
        while (from < to && made[at + from] == item[at + from])
            ++from;
        while (to > from && made[at + to - 1] == item[at + to - 1])
            --to;
        if (from == to)
            continue;
        mask |= 1u << i;
        appendNumber(values, quint32(from));
        appendNumber(values, quint32(to - from));
        values += QByteArrayView(item).sliced(at + from, to - from);
        made.replace(at + from, to - from, QByteArrayView(item).sliced(at + from, to - from));
    }
    if (mask == 0 || made != item)
        return std::nullopt;
    return PlayedValues{mask, values};
}

// Lays the played values over the record the game made; false when they are
// not whole, or more than them.
bool setPlayed(quint32 mask, QByteArrayView played, QByteArray& record)
{
    if (mask == 0 || mask >> PlayedFieldCount)
        return false;
    for (int i = 0; i < PlayedFieldCount; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const int at = PlayedFields[i].offset;
        if (PlayedFields[i].what == Played::Member) {
            const auto value = takeNumber(played);
            if (!value)
                return false;
            qToLittleEndian(*value, record.data() + at);
            continue;
        }
        // Only behind the name: the name itself is the game's.
        const auto from = takeNumber(played);
        const auto count = takeNumber(played);
        if (!from || !count || *from < quint32(tailStart(record, at)) || *count == 0 || *count > quint32(NameLength)
            || *from + *count > quint32(NameLength) || qsizetype(*count) > played.size())
            return false;
        record.replace(at + qsizetype(*from), qsizetype(*count), played.first(qsizetype(*count)));
        played = played.sliced(qsizetype(*count));
    }
    return played.isEmpty();
}

constexpr qsizetype SchemeLength = sizeof(Scheme) - 1;
// The most payload bytes a code of MaxLength characters holds.
constexpr qsizetype MaxPayload = (MaxLength - SchemeLength - CheckCharacters) * 6 / 8;

static_assert(SchemeLength + textLength(PackedPayload) <= MaxPackedLength);
// A record that does not compress at all grows by zlib's frame and one
// stored block's head; even so it fits.
static_assert(SchemeLength + textLength(HeadSize + 372 + 11 + CrcSize) <= MaxLength);

int recordSize(Game game) { return game == Game::Hellfire ? 372 : 368; }

QString damaged() { return QStringLiteral("the item code is damaged: a character is wrong, missing or out of place"); }

std::uint8_t flagsOf(const generate::Rules& rules)
{
    return std::uint8_t((rules.hellfire() ? HellfireFlag : 0) | (rules.port() ? 0 : OriginalFlag)
                        | (rules.shareware ? SharewareFlag : 0) | (rules.multiplayer ? MultiplayerFlag : 0));
}

QString codeOf(QByteArray payload)
{
    char crc[CrcSize];
    qToLittleEndian(crc32(payload), crc);
    payload.append(crc, CrcSize);
    return QLatin1String(Scheme) + textOf(payload);
}

QString codeOf(int kind, std::uint8_t flags, QByteArrayView item)
{
    QByteArray payload;
    payload.reserve(HeadSize + item.size() + CrcSize);
    payload += char(PackedVersion << 4 | kind);
    payload += char(flags);
    payload += item;
    return codeOf(payload);
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

std::span<const std::uint8_t> spanOf(QByteArrayView bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())};
}

struct PackedForm {
    generate::PackedItem packed;
    generate::Rules rules;
    std::uint8_t state = 0;
    std::optional<PlayedValues> played; // none when the game makes exactly this record
};

// The packed bytes, rules and state under which the game makes exactly this
// record, or else this record as it came out of play.  An exact one under
// any rules comes first: it codes as it always has.
std::optional<PackedForm> packedForm(const Item& item)
{
    const std::uint8_t state = stateOf(item.record);
    const generate::PackedItem own = generate::packedOf(generate::decodeRecord(spanOf(item.record), item.game));
    std::optional<PackedForm> played;
    for (const generate::Rules& rules : packedRules(item.game)) {
        // Packed items are numbered as the item files number them, under
        // every rule set: a shareware save's own numbers never leave it.
        const generate::Regenerated made = generate::regenerate(own, rules);
        if (made.outcome != generate::Outcome::Made)
            continue;
        QByteArray record = bytesOf(generate::encodeRecord(made.item, item.game));
        setState(record, state);
        if (record == item.record)
            return PackedForm{own, rules, state, std::nullopt};
        if (!played)
            if (auto values = playedValues(record, item.record))
                played = PackedForm{own, rules, state, std::move(values)};
    }
    return played;
}

std::optional<generate::Rules> rulesOf(std::uint8_t flags)
{
    const Game game = (flags & HellfireFlag) ? Game::Hellfire : Game::Diablo;
    const generate::Rules rules(game, (flags & OriginalFlag) ? generate::Engine::Original : generate::Engine::Port,
                                (flags & MultiplayerFlag) != 0, (flags & SharewareFlag) != 0);
    if (flags > 15 || (rules.shareware && rules.hellfire()))
        return std::nullopt;
    return rules;
}

// The item the game makes of packed bytes under the rules, with the values
// the games set on an item they keep.
std::variant<Decoded, QString> madeItem(QByteArrayView bytes, const generate::Rules& rules, std::uint8_t state)
{
    const generate::PackedItem packed = generate::PackedItem::fromBytes(spanOf(bytes).first<generate::PackedItem::Size>());
    const generate::Regenerated made = generate::regenerate(packed, rules);
    if (made.outcome != generate::Outcome::Made)
        return QStringLiteral("the item code names no item the game makes");
    QByteArray record = bytesOf(generate::encodeRecord(made.item, rules.game));
    setState(record, state);
    return Decoded{{rules.game, record}, Kind::Packed, packed, rules};
}

std::variant<Decoded, QString> decodePacked(QByteArrayView bytes, std::uint8_t flags)
{
    const auto rules = rulesOf(flags);
    if (bytes.size() != PackedItemSize || !rules)
        return damaged();
    const std::uint8_t state = std::uint8_t(bytes.back());
    if (state > (PortAnimationState | UsableState))
        return damaged();
    return madeItem(bytes, *rules, state);
}

std::variant<Decoded, QString> decodePlayed(QByteArrayView bytes, std::uint8_t flags)
{
    const auto rules = rulesOf(flags);
    if (bytes.size() <= qsizetype(generate::PackedItem::Size) || !rules)
        return damaged();
    QByteArrayView played = bytes.sliced(generate::PackedItem::Size);
    const auto head = takeNumber(played);
    if (!head)
        return damaged();
    auto made = madeItem(bytes, *rules, std::uint8_t(*head & ((1u << StateBits) - 1)));
    if (Decoded* item = std::get_if<Decoded>(&made))
        if (!setPlayed(*head >> StateBits, played, item->item.record))
            return damaged();
    return made;
}

std::variant<Decoded, QString> decodeRecord(QByteArrayView stream, std::uint8_t flags)
{
    if (flags > HellfireFlag || stream.isEmpty())
        return damaged();
    const Game game = flags ? Game::Hellfire : Game::Diablo;
    // qUncompress takes the size to expect from a prefix: ours, never the
    // code's.  Only a stream that inflates past it makes qUncompress grow
    // its buffer, and deflate's limit on its ratio bounds that by the
    // stream's length, which the code's bounds.
    QByteArray framed(4, '\0');
    qToBigEndian(quint32(recordSize(game)), framed.data());
    framed += stream;
    const QByteArray record = qUncompress(framed);
    if (record.size() != recordSize(game))
        return damaged();
    return Decoded{{game, record}, Kind::Record, std::nullopt, std::nullopt};
}

} // namespace

bool isCodeText(QStringView text)
{
    return text.startsWith(QLatin1String(Scheme), Qt::CaseInsensitive);
}

QString codeInText(QStringView text)
{
    // Anything a code cannot hold ends it: a blank, a line's end, the
    // quotes or brackets a post may put around a link.
    static const QRegularExpression word(QStringLiteral("vandrel:[^\\s\"'<>()\\[\\]{}]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringView last;
    for (auto it = word.globalMatch(text); it.hasNext();)
        last = it.next().capturedView();
    if (!last.isEmpty()) {
        QStringView body = last.sliced(SchemeLength);
        if (body.startsWith(QLatin1String("//"))) // as a link is written, vandrel://CODE
            body = body.sliced(2);
        // A sentence's full stop or comma after it, a link's closing slash.
        while (!body.isEmpty() && QStringView(u".,;:!?/").contains(body.back()))
            body.chop(1);
        return QLatin1String(Scheme) + body.toString();
    }
    // A code copied without its scheme: only one that decodes whole counts,
    // so that a file's name or a packed item's hex digits stay what they are.
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxLength)
        return {};
    const QString code = QLatin1String(Scheme) + trimmed.toString();
    return std::holds_alternative<Decoded>(decode(code)) ? code : QString();
}

std::vector<generate::Rules> packedRules(Game game)
{
    using generate::Engine;
    std::vector<generate::Rules> rules;
    for (const bool shareware : {false, true}) {
        if (shareware && game == Game::Hellfire)
            break;
        for (const bool multiplayer : {false, true})
            for (const Engine engine : {Engine::Port, Engine::Original})
                rules.emplace_back(game, engine, multiplayer, shareware);
    }
    return rules;
}

std::variant<Code, QString> encode(const Item& item)
{
    if (item.record.size() != recordSize(item.game))
        return QStringLiteral("a %1 item's record has %2 bytes, not %3")
            .arg(item.game == Game::Hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"))
            .arg(item.record.size())
            .arg(recordSize(item.game));
    if (const auto form = packedForm(item)) {
        const auto bytes = form->packed.bytes();
        QByteArray packed = QByteArrayView(bytes.data(), qsizetype(bytes.size())).toByteArray();
        if (!form->played) {
            packed += char(form->state);
            return Code{codeOf(PackedKind, flagsOf(form->rules), packed), Kind::Packed};
        }
        QByteArray payload(1, char(PlayedVersion << 4 | flagsOf(form->rules)));
        payload += packed;
        appendNumber(payload, form->played->mask << StateBits | form->state);
        payload += form->played->values;
        // Played values far from the usual ones could make a code longer
        // than a packed one is; the record's is as good then.
        QString code = codeOf(payload);
        if (code.size() <= MaxPackedLength)
            return Code{std::move(code), Kind::Packed};
    }
    // qCompress puts the length in front, which the decoder knows anyway.
    const QByteArray compressed = qCompress(item.record, 9).mid(4);
    return Code{codeOf(RecordKind, item.game == Game::Hellfire ? HellfireFlag : 0, compressed), Kind::Record};
}

std::variant<Decoded, QString> decode(QStringView text)
{
    if (!isCodeText(text))
        return QStringLiteral("not an item code: a code starts with %1").arg(QLatin1String(Scheme));
    if (text.size() > MaxLength)
        return QStringLiteral("the item code is too long: a code has at most %1 characters").arg(MaxLength);
    TextFault fault = TextFault::None;
    const auto payload = payloadOf(text.mid(SchemeLength), MaxPayload, fault);
    if (fault == TextFault::Foreign)
        return QStringLiteral("the item code holds a character no code has (a code has only A-Z, a-z, 0-9, - and _)");
    if (!payload || payload->size() < HeadSize + CrcSize)
        return damaged();
    const qsizetype body = payload->size() - CrcSize;
    if (qFromLittleEndian<quint32>(payload->constData() + body) != crc32(QByteArrayView(*payload).first(body)))
        return damaged();
    const int version = std::uint8_t(payload->at(0)) >> 4;
    const int low = payload->at(0) & 0x0F; // the kind, or in version 2 the flags
    if (version > Version)
        return QStringLiteral("the item code is of a later Vandrel (code version %1)").arg(version);
    if (version == PlayedVersion)
        return decodePlayed(QByteArrayView(*payload).sliced(1, body - 1), std::uint8_t(low));
    if (version != PackedVersion)
        return damaged();
    const std::uint8_t flags = std::uint8_t(payload->at(1));
    const QByteArrayView item = QByteArrayView(*payload).sliced(HeadSize, body - HeadSize);
    if (low == PackedKind)
        return decodePacked(item, flags);
    if (low == RecordKind)
        return decodeRecord(item, flags);
    return damaged();
}

} // namespace vandrel::itemcode
