#include "CResDll.h"

#include "text/Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace vandrel {

namespace {

using Status = ResourceLibrary::Status;

// The numbers of the failures, as the rest of the program knows them.
constexpr std::int32_t LoadDllFailed = 48;
constexpr std::int32_t ResourceNotFound = 326;
constexpr std::int32_t LoadFromFileFailed = 31037;
constexpr std::int32_t InvalidPicture = 481;
constexpr std::int32_t FileAlreadyExists = 58;
constexpr std::int32_t PathFileAccessError = 75;
constexpr std::int32_t PathNotFound = 76;

QString notFound(const char* what, std::int64_t index)
{
    return QLatin1String(what) + QStringLiteral(" with identifier ") + QString::number(index) + QStringLiteral(" not found.");
}

// Handles only have to differ from 0 and from the previous load's.
std::int32_t nextHandle()
{
    static std::int32_t last = 0;
    last = last == std::numeric_limits<std::int32_t>::max() ? 1 : last + 1;
    return last;
}

// Leading and trailing blanks only, as the type name is typed.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

CResDll::CResDll() : m_wavePlayer(playWaveWithSystemPlayer) {}

CResDll::~CResDll() { freeLibrary(); }

void CResDll::freeLibrary()
{
    m_library.reset();
    m_hModule = 0;
}

void CResDll::fail(std::int32_t number, const QString& text) { m_lastError = ResDllFailure{number, text}; }

void CResDll::setDllName(const QString& vData)
{
    m_lastError = {};
    if (m_hModule != 0)
        freeLibrary();
    m_library = ResourceLibrary::load(vData);
    if (!m_library) {
        fail(LoadDllFailed, QStringLiteral("Error in loading DLL: ") + vData);
        m_dllName.clear();
        return;
    }
    m_hModule = nextHandle();
    m_dllName = vData;
}

ResourceLibrary::Data CResDll::findData(std::int64_t index, const QString& resformat) const
{
    return m_library ? m_library->data(index, resformat) : ResourceLibrary::Data{};
}

QString CResDll::LoadDllData(std::int32_t index, const QString& resformat)
{
    m_lastError = {};
    const auto resource = findData(index, resformat);
    switch (resource.status) {
    case Status::NotFound:
        fail(ResourceNotFound, notFound("Custom resource", index));
        return {};
    case Status::Unreadable:
        fail(LoadFromFileFailed, QStringLiteral("Error loading from file"));
        return {};
    case Status::Found:
        break;
    }
    return text::fromCp1252(resource.bytes);
}

QString CResDll::LoadDllText(std::int16_t index, const QString& resformat) { return LoadDllData(index, resformat); }

std::int32_t CResDll::SaveDllData(std::int16_t index, const QString& path, const QString& resformat, bool overwrite)
{
    m_lastError = {};
    if (FileExists(path) && !overwrite) {
        fail(FileAlreadyExists, QStringLiteral("File already exists"));
        return m_lastError.number;
    }
    // Find the data before touching the file, so a missing resource never
    // costs the user the file that was there.
    const auto resource = findData(index, resformat);
    if (resource.status != Status::Found || resource.bytes.isEmpty()) {
        fail(ResourceNotFound, notFound("Resource", index));
        return m_lastError.number;
    }
    // The bytes as stored in the library.  The old file is replaced only
    // once the new one is completely written.
    QSaveFile file(path);
    // Unbuffered: commit() misses a failure of its own last flush (no room
    // left) and would put the short copy in place of the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (!QFileInfo(path).absoluteDir().exists())
            fail(PathNotFound, QStringLiteral("Path not found"));
        else
            fail(PathFileAccessError, QStringLiteral("Path/File access error"));
        return m_lastError.number;
    }
    if (file.write(resource.bytes) != resource.bytes.size() || !file.commit()) {
        fail(PathFileAccessError, QStringLiteral("Path/File access error"));
        return m_lastError.number;
    }
    return 0;
}

std::optional<Picture> CResDll::LoadDllPicture(std::int32_t index, std::int32_t resformat)
{
    m_lastError = {};
    const auto result = m_library ? m_library->picture(index, resformat) : ResourceLibrary::PictureResult{};
    if (result.picture)
        return result.picture;
    // No resource under that identifier is "not found"; one that is there
    // but makes no picture is an invalid picture.
    if (result.found)
        fail(InvalidPicture, QStringLiteral("Invalid Picture"));
    else
        fail(ResourceNotFound, notFound("Picture resource", index));
    return std::nullopt;
}

QString CResDll::LoadDllString(std::int32_t index, std::int32_t length)
{
    m_lastError = {};
    const auto text = m_library ? m_library->string(index) : std::nullopt;
    // The caller's buffer holds `length` characters; no room copies nothing.
    QString result = text ? text->left(std::max(length, 0)) : QString();
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    if (result.isEmpty()) {
        fail(ResourceNotFound, notFound("String resource", index));
        return {};
    }
    return result;
}

bool CResDll::PlayWave(std::int32_t index)
{
    m_lastError = {};
    const auto wave = findData(index, QStringLiteral("WAVE"));
    // The system would refuse to play anything but a WAVE sound.
    if (wave.status != Status::Found || !isWaveImage(wave.bytes) || !m_wavePlayer)
        return false;
    return m_wavePlayer(wave.bytes);
}

QString CResDll::GetDllURL(std::int16_t index, const QString& resformat) const
{
    if (m_dllName.isEmpty() || m_dllName.size() > 256)
        return {};
    return QStringLiteral("RES://") + m_dllName + QLatin1Char('/') + trimBlanks(resformat) + QLatin1Char('/')
        + QString::number(index);
}

bool CResDll::FileExists(const QString& path)
{
    // A folder counts too, as a directory search finds folders as well.
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace vandrel
