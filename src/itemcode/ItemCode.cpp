#include "itemcode/ItemCode.h"

#include "itemcode/CodeText.h"

#include <QRegularExpression>
#include <QtEndian>

#include <span>

namespace vandrel::itemcode {

namespace {

// The payload: a byte of version and kind, a byte of flags, the item, and
// the CRC-32 of all before it (little-endian).  A packed item is its 19
// bytes and a byte of state; a record item the record compressed.
constexpr int Version = 1;
constexpr int PackedKind = 0, RecordKind = 1;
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

QString codeOf(int kind, std::uint8_t flags, QByteArrayView item)
{
    QByteArray payload;
    payload.reserve(HeadSize + item.size() + CrcSize);
    payload += char(Version << 4 | kind);
    payload += char(flags);
    payload += item;
    char crc[CrcSize];
    qToLittleEndian(crc32(payload), crc);
    payload.append(crc, CrcSize);
    return QLatin1String(Scheme) + textOf(payload);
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
};

// The packed bytes, rules and state under which the game makes exactly this
// record.
std::optional<PackedForm> packedForm(const Item& item)
{
    const std::uint8_t state = stateOf(item.record);
    const generate::PackedItem own = generate::packedOf(generate::decodeRecord(spanOf(item.record), item.game));
    for (const generate::Rules& rules : packedRules(item.game)) {
        // Packed items are numbered as the item files number them, under
        // every rule set: a shareware save's own numbers never leave it.
        const generate::Regenerated made = generate::regenerate(own, rules);
        if (made.outcome != generate::Outcome::Made)
            continue;
        QByteArray record = bytesOf(generate::encodeRecord(made.item, item.game));
        setState(record, state);
        if (record == item.record)
            return PackedForm{own, rules, state};
    }
    return std::nullopt;
}

std::variant<Decoded, QString> decodePacked(QByteArrayView bytes, std::uint8_t flags)
{
    const Game game = (flags & HellfireFlag) ? Game::Hellfire : Game::Diablo;
    const generate::Rules rules(game, (flags & OriginalFlag) ? generate::Engine::Original : generate::Engine::Port,
                                (flags & MultiplayerFlag) != 0, (flags & SharewareFlag) != 0);
    if (bytes.size() != PackedItemSize || flags > 15 || (rules.shareware && rules.hellfire()))
        return damaged();
    const std::uint8_t state = std::uint8_t(bytes.back());
    if (state > (PortAnimationState | UsableState))
        return damaged();
    const generate::PackedItem packed = generate::PackedItem::fromBytes(spanOf(bytes).first<generate::PackedItem::Size>());
    const generate::Regenerated made = generate::regenerate(packed, rules);
    if (made.outcome != generate::Outcome::Made)
        return QStringLiteral("the item code names no item the game makes");
    QByteArray record = bytesOf(generate::encodeRecord(made.item, game));
    setState(record, state);
    return Decoded{{game, record}, Kind::Packed, packed, rules};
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
        packed += char(form->state);
        return Code{codeOf(PackedKind, flagsOf(form->rules), packed), Kind::Packed};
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
    const int kind = payload->at(0) & 0x0F;
    if (version > Version)
        return QStringLiteral("the item code is of a later Vandrel (code version %1)").arg(version);
    if (version != Version)
        return damaged();
    const std::uint8_t flags = std::uint8_t(payload->at(1));
    const QByteArrayView item = QByteArrayView(*payload).sliced(HeadSize, body - HeadSize);
    if (kind == PackedKind)
        return decodePacked(item, flags);
    if (kind == RecordKind)
        return decodeRecord(item, flags);
    return damaged();
}

} // namespace vandrel::itemcode
