#include "saves/SaveCodec.h"

#include "bytes/ByteView.h"
#include "saves/LittleEndianWord.h"

#include <array>
#include <cstring>

namespace vandrel::saves {

namespace {

constexpr int Block = XSha1::BlockSize;
constexpr int FooterSize = 8;

// The games XOR this with the password's hash to make the codec's key block:
// it is what the C library's rand() yields, seeded with 0x7058, from its 72nd
// byte on (one byte per call).
constexpr std::array<std::uint8_t, Block> KeyConstant = {
    0xbf, 0x2f, 0x63, 0xad, 0xd0, 0x56, 0x27, 0xf7, 0x6e, 0x43, 0x47, 0x27, 0x70, 0xc7, 0x5b, 0x42,
    0x58, 0xac, 0x1e, 0xea, 0xca, 0x50, 0x7d, 0x28, 0x43, 0x93, 0xee, 0x68, 0x07, 0xf3, 0x03, 0xc5,
    0x5b, 0xf6, 0x3f, 0x87, 0xf5, 0xc9, 0x28, 0xea, 0xb1, 0x26, 0x9d, 0x22, 0x85, 0x7a, 0x6a, 0x9b,
    0xb7, 0x48, 0x1a, 0x85, 0x4d, 0xc8, 0x0d, 0x90, 0xc6, 0xd5, 0xca, 0xf4, 0x07, 0x06, 0x95, 0xb5,
};

// Writes a block XORed with five words laid out little-endian and repeated
// over its 64 bytes, from word `first` on; `to` may be `from`.  The mask for
// one block is the hash state before the block.
void applyMask(std::uint8_t* to, const std::uint8_t* from, const XSha1::Digest& words, int first = 0)
{
    for (int i = 0; i < Block / 4; ++i)
        storeLittleEndian(to + 4 * i, loadLittleEndian(from + 4 * i) ^ words[(i + first) % 5]);
}

} // namespace

XSha1::Digest codecStart(std::string_view password)
{
    std::array<std::uint8_t, Block> block{};
    for (int i = 0; i < Block; ++i)
        block[i] = password.empty() ? 0 : std::uint8_t(password[i % password.size()]);
    XSha1 passwordHash;
    passwordHash.absorb(block.data());

    std::array<std::uint8_t, Block> key = KeyConstant;
    applyMask(key.data(), key.data(), passwordHash.state(), 3);
    XSha1 keyHash;
    keyHash.absorb(key.data());
    return keyHash.state();
}

} // namespace vandrel::saves

namespace vandrel::saves {

QByteArray encodeInnerFile(QByteArrayView plain, std::string_view password)
{
    const qsizetype whole = plain.size() / Block;
    const qsizetype rest = plain.size() % Block;
    const qsizetype blocks = whole + (rest != 0);
    QByteArray out(blocks * Block + FooterSize, Qt::Uninitialized);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* src = reinterpret_cast<const std::uint8_t*>(plain.data());
    XSha1 hash(codecStart(password));
    // The games hash the plain text, and mask each block with the state
    // before it.
    const auto encodeBlock = [&](std::uint8_t* to, const std::uint8_t* from) {
        const XSha1::Digest mask = hash.state();
        hash.absorb(from);
        applyMask(to, from, mask);
    };
    for (qsizetype b = 0; b < whole; ++b)
        encodeBlock(dst + b * Block, src + b * Block);
    if (rest != 0) {
        // The last block is padded with zeros, hashed and masked as well.
        std::array<std::uint8_t, Block> last{};
        std::memcpy(last.data(), src + whole * Block, std::size_t(rest));
        encodeBlock(dst + whole * Block, last.data());
    }
    std::uint8_t* footer = dst + blocks * Block;
    storeLittleEndian(footer, hash.state()[0]);
    footer[4] = 0;
    footer[5] = std::uint8_t(plain.size() - (blocks - 1) * Block);
    footer[6] = 0;
    footer[7] = 0;
    return out;
}

QString describe(DecodeFailure failure)
{
    switch (failure) {
    case DecodeFailure::BadLength: return QStringLiteral("has a length no encoded file has");
    case DecodeFailure::ErrorFlag: return QStringLiteral("is marked as badly written by the game");
    case DecodeFailure::BadLastLength: return QStringLiteral("states an impossible length");
    case DecodeFailure::WrongChecksum: return QStringLiteral("does not decode (damaged, or not a single-player save)");
    }
    return {};
}

std::variant<QByteArray, DecodeFailure> decodeInnerFile(QByteArrayView encoded, std::string_view password)
{
    const qsizetype total = encoded.size();
    if (total <= FooterSize || (total - FooterSize) % Block != 0)
        return DecodeFailure::BadLength;
    const qsizetype blocks = (total - FooterSize) / Block;
    const auto* src = reinterpret_cast<const std::uint8_t*>(encoded.data());
    const std::uint8_t* footer = src + blocks * Block;
    if (footer[4] != 0)
        return DecodeFailure::ErrorFlag;
    const int last = footer[5];
    if (last < 1 || last > Block)
        return DecodeFailure::BadLastLength;

    QByteArray plain(blocks * Block, Qt::Uninitialized);
    auto* dst = reinterpret_cast<std::uint8_t*>(plain.data());
    XSha1 hash(codecStart(password));
    for (qsizetype b = 0; b < blocks; ++b) {
        std::uint8_t* block = dst + b * Block;
        applyMask(block, src + b * Block, hash.state());
        hash.absorb(block);
    }
    if (bytes::ByteView(footer, FooterSize).u32(0) != hash.state()[0])
        return DecodeFailure::WrongChecksum;
    plain.truncate(total - FooterSize - Block + last);
    return plain;
}

} // namespace vandrel::saves
