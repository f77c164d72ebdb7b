// An item file from a stranger, read exactly as the editor's Load reads it
// (the started editor, every field event, the shipped reference data), then
// saved to memory as the writer would save it.
//
// Input: byte 0 picks the format to read (bits 0-1: ITM, HIF, MIF, DIE) and
// the format to save (bit 2: ITM or HIF); the rest is the file.  What was read
// is also described as both games show it, and the members the description
// reads from the fields must be those read straight from the record.

#include "FuzzSupport.h"

#include "app/Startup.h"
#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "describe/RecordMembers.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"
#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"

#include <QFile>
#include <QHash>

#include <memory>

namespace {

using namespace vandrel;

class QuietPrompts final : public Prompts {
public:
    int messages = 0;
    Answer message(const MessageRequest& request) override
    {
        ++messages;
        return request.defaultAnswer;
    }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    void showAbout() override {}
    void quit() override {}
};

class MemorySettings final : public SettingsStore {
public:
    std::optional<QString> value(const QString& key) const override
    {
        const auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void setValue(const QString& key, const QString& value) override { m_values.insert(key, value); }

private:
    QHash<QString, QString> m_values;
};

// The editor after its start-up, once per process: starting it for every
// input would measure the start-up, not the reader.
struct Session {
    QuietPrompts prompts;
    MemorySettings settings;
    FixedRandom random;
    Editor ed;

    Session()
    {
        if (!QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/data/Vandrel.Txt"), fuzz::scratch().filePath(QStringLiteral("Vandrel.Txt"))))
            std::abort();
        ed.prompts = &prompts;
        ed.settings = &settings;
        ed.random = &random;
        ed.programDir = fuzz::scratch().path();
        app::wire(ed);
        if (app::Form_Load(ed) != app::StartResult::Shown)
            std::abort();
    }
};

// The members the fields give back exactly as the file's record holds them,
// whatever its bytes, compared with those read from the record itself.  The
// others cannot agree for every record: a list keeps one byte of its member
// and holds it to its entries (_itype, _iLoc, _iClass, _iCurs, _iSpell,
// _iMiscId, _iUid, and the affixes, whose codes past the list mean none), a
// check box keeps 0 or 1 (_iIdentified, _iStatFlag), the text colour 0, 1 or
// 2 (_iMagical), the item class shows Hellfire's numbering (IDidx), and the
// Hellfire bits are seven and come only from a Hellfire file (_iDamAcFlags).
void checkMembersOfTheRecord(const Editor& ed, const QString& path)
{
    using M = describe::ItemMembers;
    static constexpr std::int32_t M::*Numbers[] = {
        &M::_ivalue,    &M::_iIvalue,     &M::_iMinDam,     &M::_iMaxDam,   &M::_iAC,       &M::_iCharges,
        &M::_iMaxCharges, &M::_iDurability, &M::_iMaxDur,   &M::_iPLDam,    &M::_iPLToHit,  &M::_iPLAC,
        &M::_iPLStr,    &M::_iPLMag,      &M::_iPLDex,      &M::_iPLVit,    &M::_iPLFR,     &M::_iPLLR,
        &M::_iPLMR,     &M::_iPLMana,     &M::_iPLHP,       &M::_iPLDamMod, &M::_iPLGetHit, &M::_iPLLight,
        &M::_iFMinDam,  &M::_iFMaxDam,    &M::_iLMinDam,    &M::_iLMaxDam,  &M::_iPLEnAc,
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    const itemfile::FormatInfo* format = itemfile::formatOf(path);
    if (bytes.size() < format->recordStart + format->recordLength)
        return; // the reader's own business: it fills what is missing
    const auto record = describe::membersFromRecord(QByteArrayView(bytes).sliced(format->recordStart, format->recordLength));
    FUZZ_CHECK(record);
    const M fields = describe::membersFromFields(ed.f);
    for (const auto member : Numbers)
        FUZZ_CHECK((*record).*member == fields.*member);
    FUZZ_CHECK(record->_iFlags == fields._iFlags);
    FUZZ_CHECK(record->_iSplLvlAdd == fields._iSplLvlAdd && record->_iMinStr == fields._iMinStr
               && record->_iMinMag == fields._iMinMag && record->_iMinDex == fields._iMinDex);
    FUZZ_CHECK(record->_iName == fields._iName && record->_iIName == fields._iIName);
}

// Read then save as the writer does, without touching a file: the image, or
// nothing when a field could not be encoded.
std::optional<QByteArray> load(Session& s, const QString& path, const QString& savePath)
{
    Editor& ed = s.ed;
    s.prompts.messages = 0;
    const bool read = itemfile::Load_ItemFile(ed, path);

    // Every way out of the reader leaves the handlers working, and a read
    // either succeeds silently or tells the user why it did not (and then
    // leaves the window as it was).
    FUZZ_CHECK(ed.s.LoadingFields == 0);
    FUZZ_CHECK(read == (s.prompts.messages == 0));
    if (!read)
        return std::nullopt;
    FUZZ_CHECK(ed.f.Reload.enabled());
    checkMembersOfTheRecord(ed, path);

    for (Game game : {Game::Diablo, Game::Hellfire}) {
        const describe::Description d = describe::describeItem(describe::membersFromFields(ed.f), game);
        FUZZ_CHECK(d.lines.size() <= describe::MaxBoxLines && (d.dropped.empty() || d.lines.size() == describe::MaxBoxLines));
    }

    ed.Check_Fields(QStringLiteral("None"));
    ed.s.LoadingFields = 3;
    auto image = itemfile::buildImage(ed, savePath);
    ed.s.LoadingFields = 0;
    if (const auto* bytes = std::get_if<QByteArray>(&image)) {
        FUZZ_CHECK(bytes->size() == itemfile::ImageSize);
        return *bytes;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    if (size == 0)
        return 0;
    static const char* const readAs[] = {"item.itm", "item.hif", "item.mif", "item.die"};
    const QString path = fuzz::writeScratch(QString::fromLatin1(readAs[data[0] & 3]), data + 1, size - 1);
    const QString savePath = fuzz::scratch().filePath(QString::fromLatin1((data[0] & 4) ? "saved.hif" : "saved.itm"));

    const auto image = load(session, path, savePath);
    if (!image)
        return 0;

    // What the writer made reads back and saves again as the same bytes.
    const QString again = fuzz::writeScratch(QStringLiteral("again") + savePath.right(4),
                                             reinterpret_cast<const std::uint8_t*>(image->constData()),
                                             static_cast<std::size_t>(image->size()));
    const auto second = load(session, again, savePath);
    FUZZ_CHECK(second && *second == *image);
    return 0;
}
