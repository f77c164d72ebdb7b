// A resource library from a stranger: the PE reader and every lookup of
// CResDll on it.  Lookups go to a few fixed identifiers and to the types and
// identifiers that the file's own resource directory names, so that damage
// deep inside a resource is reached, not only damage in the headers.

#include "FuzzSupport.h"

#include "reslib/CResDll.h"
#include "reslib/PeFile.h"

#include <vector>

namespace {

using namespace vandrel;

struct Found {
    std::uint16_t typeId = 0;
    QString typeName; // empty: the type is a number
    std::uint16_t id = 0;
};

// The first levels of the resource directory, read leniently: what we find
// is only a list of things to ask for, so damage just ends the walk.
std::vector<Found> resourcesNamedIn(const QByteArray& bytes)
{
    std::vector<Found> found;
    const auto module = pe::PeFile::parse(bytes);
    if (!module)
        return found;
    const pe::GrowingRegion& dir = module->resourceDirectory();
    const auto entries = [&dir](std::size_t at) {
        const std::size_t count = std::size_t{dir.u16(at + 12).value_or(0)} + dir.u16(at + 14).value_or(0);
        return std::min<std::size_t>(count, 16);
    };
    for (std::size_t t = 0; t < entries(0); ++t) {
        const auto nameField = dir.u32(16 + 8 * t), target = dir.u32(16 + 8 * t + 4);
        if (!nameField || !target || !(*target & 0x80000000u))
            break;
        Found type;
        if (*nameField & 0x80000000u) {
            const std::size_t at = *nameField & 0x7FFFFFFFu;
            const std::size_t length = std::min<std::size_t>(dir.u16(at).value_or(0), 64);
            for (std::size_t i = 0; i < length; ++i)
                type.typeName += QChar(dir.u16(at + 2 + 2 * i).value_or(u'?'));
            if (type.typeName.isEmpty())
                continue;
        } else {
            type.typeId = static_cast<std::uint16_t>(*nameField);
        }
        const std::size_t names = *target & 0x7FFFFFFFu;
        for (std::size_t n = 0; n < entries(names) && found.size() < 16; ++n) {
            const auto id = dir.u32(names + 16 + 8 * n);
            if (!id || (*id & 0x80000000u))
                continue;
            type.id = static_cast<std::uint16_t>(*id);
            found.push_back(type);
        }
    }
    return found;
}

void lookUp(CResDll& lib, const Found& r)
{
    const QString type = r.typeName.isEmpty() ? QStringLiteral("#%1").arg(r.typeId) : r.typeName;
    (void)lib.LoadDllData(r.id, type);
    (void)lib.LoadDllText(static_cast<std::int16_t>(r.id), type);
    (void)lib.GetDllURL(static_cast<std::int16_t>(r.id), type);
    switch (r.typeId) {
    case 2: (void)lib.LoadDllBitmap(r.id); break;
    case 12: (void)lib.LoadDllCursor(r.id); break;
    case 14: (void)lib.LoadDllIcon(r.id); break;
    case 6:
        for (int slot = 0; slot < 16; ++slot) {
            const std::int32_t id = (r.id - 1) * 16 + slot;
            const QString whole = lib.LoadDllString(id);
            FUZZ_CHECK(whole.size() <= 255);
            if (!whole.isEmpty())
                FUZZ_CHECK(whole.startsWith(lib.LoadDllString(id, 3)));
        }
        break;
    default:
        if (r.typeName == QLatin1String("WAVE"))
            (void)lib.PlayWave(r.id);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("Vandrel.dll"), data, size);
    CResDll lib;
    lib.setWavePlayer([](const QByteArray&) { return true; }); // hear nothing
    lib.setDllName(path);
    // A library that does not load forgets its name; one that does keeps it.
    FUZZ_CHECK(lib.DllName().isEmpty() == (lib.hModule() == 0));

    for (const std::int32_t id : {0, 1000, 2001, 65536}) {
        for (std::int32_t kind = 0; kind <= 3; ++kind) {
            const auto picture = lib.LoadDllPicture(id, kind);
            FUZZ_CHECK(!picture || (!picture->isNull()
                                    && picture->argb.size() == static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height)));
        }
        (void)lib.LoadDllData(id);
        (void)lib.LoadDllString(id);
        (void)lib.PlayWave(id);
        (void)lib.GetDllURL(static_cast<std::int16_t>(id));
    }

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<Found> found = resourcesNamedIn(bytes);
    for (const Found& r : found)
        lookUp(lib, r);
    if (!found.empty()) {
        const Found& first = found.front();
        (void)lib.SaveDllData(static_cast<std::int16_t>(first.id), fuzz::scratch().filePath(QStringLiteral("saved.bin")),
                              first.typeName.isEmpty() ? QStringLiteral("#%1").arg(first.typeId) : first.typeName);
    }

    // Loading the same path again gives a working library again.
    lib.setDllName(path);
    (void)lib.LoadDllBitmap(1000);
    return 0;
}
