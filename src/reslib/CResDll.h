#pragma once

#include "ResourceLibrary.h"
#include "WavePlayer.h"
#include "form/Picture.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vandrel {

// A failure the class keeps to itself: callers only get the fallback result.
struct ResDllFailure {
    std::int32_t number = 0; // 0 when the last operation did not fail
    QString text;
};

// Access to the resources of one resource library: a Windows module read by
// our own PE reader, so the same file serves on every system.  Lookups go by
// numeric identifier; data resources also by a type name ("CUSTOM").
class CResDll {
public:
    // Picture kinds of LoadDllPicture.
    enum PictureKind : std::int32_t { Bitmap = 0, Icon = 1, Cursor = 2 };

    CResDll();
    ~CResDll();
    CResDll(const CResDll&) = delete;
    CResDll& operator=(const CResDll&) = delete;

    // Non-zero while a library is loaded; each load gets a new handle.
    std::int32_t hModule() const { return m_hModule; }

    // Releases the loaded library and loads vData, on every assignment, even
    // of the same path.  When it does not load, DllName reads back empty.
    void setDllName(const QString& vData);
    QString DllName() const { return m_dllName; }

    // The raw bytes, one Windows-1252 character per byte; empty when missing.
    QString LoadDllData(std::int32_t index, const QString& resformat = QStringLiteral("CUSTOM"));
    QString LoadDllText(std::int16_t index, const QString& resformat = QStringLiteral("CUSTOM"));

    // Writes the resource's bytes to path.  Returns 0, or the number of the
    // failure that stopped it (58: exists and overwrite is false; 326: no
    // such resource or it is empty; 75/76: the file could not be written).
    std::int32_t SaveDllData(std::int16_t index, const QString& path,
                             const QString& resformat = QStringLiteral("CUSTOM"), bool overwrite = true);

    // Kind 0 bitmap, 1 icon (from its icon group), 2 cursor (from its cursor
    // group); any other kind, or nothing found, gives no picture.
    std::optional<Picture> LoadDllPicture(std::int32_t index, std::int32_t resformat);
    std::optional<Picture> LoadDllBitmap(std::int32_t index) { return LoadDllPicture(index, Bitmap); }
    std::optional<Picture> LoadDllIcon(std::int32_t index) { return LoadDllPicture(index, Icon); }
    std::optional<Picture> LoadDllCursor(std::int32_t index) { return LoadDllPicture(index, Cursor); }

    // The string with that identifier, cut to `length` characters.
    QString LoadDllString(std::int32_t index, std::int32_t length = 255);

    // Starts the "WAVE" resource playing and returns at once.
    bool PlayWave(std::int32_t index);
    // Tests replace the system's player to hear nothing.
    void setWavePlayer(WavePlayer player) { m_wavePlayer = std::move(player); }

    // "RES://" + DllName + "/" + type + "/" + index; empty without a library
    // or when DllName is longer than 256 characters.
    QString GetDllURL(std::int16_t index, const QString& resformat = QStringLiteral("CUSTOM")) const;

    // What went wrong in the latest operation; number 0 when nothing did.
    const ResDllFailure& lastError() const { return m_lastError; }

private:
    static bool FileExists(const QString& path);

    // What a lookup finds; nothing while no library is loaded.
    ResourceLibrary::Data findData(std::int64_t index, const QString& resformat) const;
    void fail(std::int32_t number, const QString& text);
    void freeLibrary();

    std::int32_t m_hModule = 0;
    QString m_dllName;
    std::optional<ResourceLibrary> m_library;
    ResDllFailure m_lastError;
    WavePlayer m_wavePlayer;
};

} // namespace vandrel
