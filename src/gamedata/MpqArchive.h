#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrel::gamedata {

// Why an archive or a file in it could not be read.  Callers that search
// several archives go on to the next one only for NoSuchFile; everything else
// means the archive or the file is there but unusable.
enum class MpqFailure {
    NoSuchArchive,
    NotAnArchive,
    Unreadable,
    NoSuchFile,
    TooLarge,
    Damaged,
};

struct MpqError {
    MpqFailure failure;
    std::string message; // one line, names the archive and the file
};

using MpqBytes = std::vector<std::uint8_t>;

// One MPQ archive of the player's game data, opened read-only and kept open.
// The archives come from strangers: every failure is a message, and no read
// hands out more than the caller's cap.  Safe to use from several threads;
// the library underneath is not, so every call into it takes one lock.
class MpqArchive {
public:
    // Larger than any picture file of the game by far, small enough to
    // allocate without a thought.
    static constexpr std::size_t DefaultMaxFileSize = 16u << 20;

    static std::variant<std::unique_ptr<MpqArchive>, MpqError> open(const std::filesystem::path& path);

    ~MpqArchive();
    MpqArchive(const MpqArchive&) = delete;
    MpqArchive& operator=(const MpqArchive&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Names as the game writes them ("Data\Inv\Objcurs.CEL"); '/' serves as
    // well as '\', and letter case does not matter.
    bool hasFile(std::string_view name) const;
    std::variant<MpqBytes, MpqError> read(std::string_view name, std::size_t maxSize = DefaultMaxFileSize) const;

    // Reads into the caller's own storage, so that the bytes are neither
    // cleared first nor copied afterwards.  `room` is called once, with the
    // file's size once that has passed the cap, and returns where that many
    // bytes go; after an error they are not to be used.
    using Room = std::function<std::uint8_t*(std::size_t size)>;
    std::optional<MpqError> readInto(std::string_view name, std::size_t maxSize, const Room& room) const;

private:
    MpqArchive(std::filesystem::path path, void* handle) : m_path(std::move(path)), m_handle(handle) {}

    std::filesystem::path m_path;
    void* m_handle;
};

} // namespace vandrel::gamedata
