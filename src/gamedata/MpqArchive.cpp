// The one file that talks to StormLib.  Its header defines Windows-style
// names (DWORD, HANDLE, ERROR_*, GetLastError) at global scope, so it is
// included here and nowhere else.

#include "MpqArchive.h"
#include "MpqArchiveWriter.h"

#include "bytes/ByteView.h"

#include <StormLib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

namespace vandrel::gamedata {

namespace {

// StormLib is not thread-safe, keeps its last error in one process-wide
// variable and fills a global table on its first call: every call, and the
// error read after it, happens under this lock.
std::mutex& stormLock()
{
    static std::mutex lock;
    return lock;
}

// The game's own names are well under this; StormLib refuses longer ones.
constexpr std::size_t MaxNameLength = MAX_PATH - 1;

// Appended rather than written "\"" + name + "\"": GCC 12 at -O3 warns falsely
// (-Wrestrict) inside the standard library's operator+ for a literal before a
// temporary string.
std::string quoted(const std::filesystem::path& path)
{
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

std::string describe(DWORD code)
{
    switch (code) {
    case ERROR_BAD_FORMAT: return "not an MPQ archive";
    case ERROR_FILE_CORRUPT: return "the archive is damaged";
    case ERROR_HANDLE_EOF: return "the data ends early";
    case ERROR_CAN_NOT_COMPLETE: return "the data cannot be unpacked";
    case ERROR_UNKNOWN_FILE_KEY: return "the file's key cannot be found";
    case ERROR_CHECKSUM_ERROR: return "a checksum does not match";
    default: break;
    }
    if (code > 0 && code < 1000)
        return std::generic_category().message(static_cast<int>(code));
    return "error " + std::to_string(code);
}

// The game names files with '\'; StormLib 9.22 hashes '/' as a different
// character and would not find them.
std::optional<std::string> archiveName(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameLength || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '/', '\\');
    return normal;
}

MpqError fileError(MpqFailure failure, const std::filesystem::path& archive, std::string_view name,
                   const std::string& what)
{
    return {failure, std::string(name) + " in " + quoted(archive) + ": " + what};
}

// StormLib believes the table sizes in a header and allocates for them before
// it reads a byte of the tables: a few bytes claiming a billion entries cost
// gigabytes.  Every archive of the games (data and saves alike) is in the
// first format with its header at the very start, and its tables lie inside
// the file, so anything else is refused here before StormLib sees it.
std::optional<MpqError> headerProblem(const std::filesystem::path& path, std::uintmax_t fileSize)
{
    const auto refused = [&](const std::string& why) {
        return MpqError{MpqFailure::NotAnArchive, quoted(path) + ": " + why};
    };
    std::array<unsigned char, 32> header{};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return MpqError{MpqFailure::Unreadable, quoted(path) + ": cannot be read"};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())
        || std::memcmp(header.data(), "MPQ\x1A", 4) != 0)
        return refused("not an MPQ archive");
    const bytes::ByteView fields(header);
    const std::uint32_t formatVersion = fields.u16(12).value_or(0);
    if (formatVersion != 0)
        return refused("not an MPQ archive of the games (format " + std::to_string(formatVersion) + ")");
    constexpr std::uintmax_t EntrySize = 16;
    const std::uintmax_t hashEntries = fields.u32(24).value_or(0);
    const std::uintmax_t blockEntries = fields.u32(28).value_or(0);
    if (hashEntries * EntrySize > fileSize || blockEntries * EntrySize > fileSize)
        return refused("the archive is damaged (its tables are larger than the file)");
    return std::nullopt;
}

} // namespace

std::variant<std::unique_ptr<MpqArchive>, MpqError> MpqArchive::open(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return MpqError{MpqFailure::NoSuchArchive, quoted(path) + ": no such file"};
    // A pipe or device would block or never end; only plain files are archives.
    if (!std::filesystem::is_regular_file(status))
        return MpqError{MpqFailure::NotAnArchive, quoted(path) + ": not a file"};

    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec)
        return MpqError{MpqFailure::Unreadable, quoted(path) + ": " + ec.message()};
    if (auto problem = headerProblem(path, fileSize))
        return std::move(*problem);

    std::lock_guard guard(stormLock());
    HANDLE handle = nullptr;
    // Only the header checked above: StormLib would otherwise search the
    // whole file for another one.
    if (!SFileOpenArchive(path.c_str(), 0,
                          MPQ_OPEN_READ_ONLY | MPQ_OPEN_NO_LISTFILE | MPQ_OPEN_NO_ATTRIBUTES | MPQ_OPEN_NO_HEADER_SEARCH,
                          &handle)) {
        const DWORD code = GetLastError();
        MpqFailure failure = MpqFailure::Unreadable;
        if (code == ERROR_FILE_NOT_FOUND)
            failure = MpqFailure::NoSuchArchive;
        else if (code == ERROR_BAD_FORMAT || code == ERROR_FILE_CORRUPT)
            failure = MpqFailure::NotAnArchive;
        return MpqError{failure, quoted(path) + ": " + describe(code)};
    }
    return std::unique_ptr<MpqArchive>(new MpqArchive(path, handle));
}

MpqArchive::~MpqArchive()
{
    std::lock_guard guard(stormLock());
    SFileCloseArchive(m_handle);
}

bool MpqArchive::hasFile(std::string_view name) const
{
    const auto normal = archiveName(name);
    if (!normal)
        return false;
    std::lock_guard guard(stormLock());
    return SFileHasFile(m_handle, normal->c_str());
}

std::variant<MpqBytes, MpqError> MpqArchive::read(std::string_view name, std::size_t maxSize) const
{
    MpqBytes bytes;
    if (auto error = readInto(name, maxSize, [&](std::size_t size) {
            bytes.resize(size);
            return bytes.data();
        }))
        return std::move(*error);
    return bytes;
}

std::optional<MpqError> MpqArchive::readInto(std::string_view name, std::size_t maxSize, const Room& room) const
{
    const auto normal = archiveName(name);
    if (!normal)
        return fileError(MpqFailure::NoSuchFile, m_path, name.substr(0, 80), "not a file name");

    std::lock_guard guard(stormLock());
    HANDLE file = nullptr;
    if (!SFileOpenFileEx(m_handle, normal->c_str(), SFILE_OPEN_FROM_MPQ, &file)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return fileError(MpqFailure::NoSuchFile, m_path, *normal, "not in the archive");
        return fileError(MpqFailure::Damaged, m_path, *normal, describe(code));
    }
    struct Closer {
        HANDLE file;
        ~Closer() { SFileCloseFile(file); }
    } closer{file};

    DWORD high = 0;
    const DWORD size = SFileGetFileSize(file, &high);
    if (size == SFILE_INVALID_SIZE)
        return fileError(MpqFailure::Damaged, m_path, *normal, describe(GetLastError()));
    if (high != 0 || size > maxSize)
        return fileError(MpqFailure::TooLarge, m_path, *normal,
                         "larger than the " + std::to_string(maxSize) + " bytes such a file may have");

    std::uint8_t* to = room(size);
    if (size == 0)
        return std::nullopt;
    DWORD got = 0;
    if (!SFileReadFile(file, to, size, &got, nullptr) || got != size)
        return fileError(MpqFailure::Damaged, m_path, *normal, describe(GetLastError()));
    return std::nullopt;
}

std::optional<std::string> writeMpqArchive(const std::filesystem::path& path, const std::vector<MpqEntry>& entries)
{
    // StormLib appends to an existing file instead of replacing it.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return quoted(path) + ": already exists";

    std::lock_guard guard(stormLock());
    SFILE_CREATE_MPQ info{};
    info.cbSize = sizeof info;
    info.dwMpqVersion = MPQ_FORMAT_VERSION_1;
    info.dwSectorSize = 0x1000;
    info.dwMaxFileCount = static_cast<DWORD>(std::max<std::size_t>(entries.size(), 4));
    HANDLE archive = nullptr;
    if (!SFileCreateArchive2(path.c_str(), &info, &archive))
        return quoted(path) + ": " + describe(GetLastError());

    std::optional<std::string> error;
    for (const MpqEntry& entry : entries) {
        const auto name = archiveName(entry.name);
        if (!name) {
            error = "not a file name: " + entry.name;
            break;
        }
        DWORD flags = 0;
        if (entry.storage & MpqImploded)
            flags |= MPQ_FILE_IMPLODE;
        if (entry.storage & MpqCompressed)
            flags |= MPQ_FILE_COMPRESS;
        if (entry.storage & MpqEncrypted)
            flags |= MPQ_FILE_ENCRYPTED;
        if (entry.storage & MpqFixKey)
            flags |= MPQ_FILE_FIX_KEY;
        const auto size = static_cast<DWORD>(entry.bytes.size());
        HANDLE file = nullptr;
        if (!SFileCreateFile(archive, name->c_str(), 0, size, 0, flags, &file)) {
            error = *name + ": " + describe(GetLastError());
            break;
        }
        const bool written = size == 0 || SFileWriteFile(file, entry.bytes.data(), size, MPQ_COMPRESSION_PKWARE);
        // Finishing frees the handle whether or not the writing worked.
        const bool finished = SFileFinishFile(file);
        if (!written || !finished) {
            error = *name + ": " + describe(GetLastError());
            break;
        }
    }
    if (!SFileCloseArchive(archive) && !error)
        error = quoted(path) + ": " + describe(GetLastError());
    return error;
}

std::optional<MpqBytes> implodeSector(const MpqBytes& sector)
{
    // Packed data can come out a little longer than its input.
    MpqBytes out(sector.size() * 2 + 64);
    int size = static_cast<int>(out.size());
    MpqBytes in = sector; // the library takes a non-constant pointer
    std::lock_guard guard(stormLock());
    if (!SCompImplode(out.data(), &size, in.data(), static_cast<int>(in.size())))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(size));
    return out;
}

} // namespace vandrel::gamedata
