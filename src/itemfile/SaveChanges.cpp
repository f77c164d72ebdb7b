/*
 * Works out what a save would alter by playing it through in memory. The fields are listed as they
 * stand, again after the checks have repaired them, and a third time from a second editor that has
 * decoded the built image. All three lists come from the same walk over the record table, so one
 * position means the same field in each, and comparing them by position yields the changes with
 * their reasons. No item file is written, but the repairs stay in the caller's fields.
 */
#include "itemfile/SaveChanges.h"

#include "itemfile/Formats.h"
#include "itemfile/RecordCodec.h"
#include "itemfile/RecordLayout.h"
#include "itemfile/Writer.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

#include <array>
#include <memory>

namespace vandrel::itemfile {

namespace {

// One value of the record as the fields show it.  List entries are left out:
// a chosen entry is saved exactly.
struct Value {
    // Points into the constant Record table, so it stays valid however long the value is kept.
    const RecordEntry* entry;
    QString field;
    QString text;
};

// A flags entry gives one value per box, so a position in the result is not a position in Record.
std::vector<Value> valuesOf(const Fields& f)
{
    std::vector<Value> out;
    const auto checks = [&out](const RecordEntry& e, const auto& boxes) {
        for (const CheckField* box : boxes)
            out.push_back({&e, box->name(), QString::number(box->value())});
    };
    for (const RecordEntry& e : Record) {
        switch (e.codec) {
        case Codec::Zero:
        case Codec::ListClampFirst:
        case Codec::ListClampLast:
        case Codec::TextColour:
            break;
        case Codec::Check:
            checks(e, std::array{&(f.*e.check)});
            break;
        case Codec::Flags:
            checks(e, f.flags());
            break;
        case Codec::HellfireBits:
            checks(e, f.hellfireBits());
            break;
        // The codecs that end up here all have a text field in the table. A new codec without one
        // needs its own case, because a null member pointer must not be followed.
        default:
            out.push_back({&e, (f.*e.text).name(), (f.*e.text).text()});
        }
    }
    return out;
}

// Two texts of one field that read as the same value.
bool sameValue(const QString& a, const QString& b, Codec codec)
{
    if (a == b)
        return true;
    // Numbers compare by value, so "007" read back as "7" is no change, while a name must come
    // back letter for letter.
    return codec != Codec::Name && text::isNumeric(a) && text::isNumeric(b) && text::valueOf(a) == text::valueOf(b);
}

SaveChange::Why whyNotKept(const Editor& ed, const Value& v, const FormatInfo& format)
{
    const RecordEntry& e = *v.entry;
    // A Diablo record ends after 368 bytes, so the effect bits at offset 368 already fail this
    // test.
    if (e.offset >= format.recordLength)
        return SaveChange::Why::NotInFormat;
    if (e.codec == Codec::Name)
        return text::fromCp1252(text::toCp1252(v.text)) != v.text ? SaveChange::Why::NoCp1252 : SaveChange::Why::NotExact;
    // A field with a list is written from that list, so its own differing code is lost: 5 typed
    // beside an entry with code 7 comes back as 7.
    if (e.list) {
        const double code = text::valueOf((ed.f.*e.list).text());
        if (code != text::valueOf(v.text))
            return SaveChange::Why::NotItsList;
        if (e.codec == Codec::ItemClass && format.diablo && isHellfireOnlyClass(code))
            return SaveChange::Why::NotInFormat;
    }
    return SaveChange::Why::NotExact;
}

} // namespace

std::variant<std::vector<SaveChange>, QString> changesOnSave(Editor& ed, const QString& path)
{
    // Has to be taken before the checks run, since they overwrite the very texts that a change
    // reports as the old value.
    const std::vector<Value> before = valuesOf(ed.f);
    ed.Check_Fields(QStringLiteral("None"));
    const std::vector<Value> checked = valuesOf(ed.f);

    // The previous value is put back before the error return below, so a failed build does not
    // leave the editor in the saving state.
    const std::int16_t loading = ed.s.LoadingFields;
    ed.s.LoadingFields = 3;
    const auto image = buildImage(ed, path);
    ed.s.LoadingFields = loading;
    if (const auto* error = std::get_if<ImageError>(&image))
        return error->description;

    // The file read back into fields of their own, with no handlers: what a
    // later read shows of it.
    const FormatInfo& format = Formats[extensionOf(path) == QLatin1String("HIF") ? 1 : 0];
    const auto reader = std::make_unique<Editor>();
    // The slice skips the file header, because the table's offsets count from the record's first
    // byte.
    decodeRecord(*reader, QByteArrayView(std::get<QByteArray>(image)).sliced(format.recordStart), format);
    const std::vector<Value> saved = valuesOf(reader->f);

    std::vector<SaveChange> changes;
    for (size_t i = 0; i < before.size(); ++i) {
        const Value& b = before[i];
        const Codec codec = b.entry->codec;
        // A value the checks replaced is explained by that alone; only one they let pass is
        // compared with what was read back.
        if (b.text != checked[i].text) {
            const auto why = text::isNumeric(b.text) ? SaveChange::Why::OutOfRange : SaveChange::Why::NotANumber;
            changes.push_back({why, b.field, b.text, saved[i].text, {}});
        } else if (!sameValue(b.text, saved[i].text, codec)) {
            const auto why = whyNotKept(ed, b, format);
            const QString list = b.entry->list ? (ed.f.*b.entry->list).name() : QString();
            changes.push_back({why, b.field, b.text, saved[i].text, why == SaveChange::Why::NotItsList ? list : QString()});
        }
    }
    // Reading gave the seed 0 fresh values; unless typed over since, the
    // save keeps them as it keeps any repair, and says so first.
    if (!ed.s.SeedsDrawnOnRead[0].isEmpty()) {
        QStringList now;
        for (size_t k = 0; k < ed.s.SeedsDrawnOnRead.size(); ++k)
            now << ed.f.keys()[k]->text();
        // Every key has to match its drawn text, so retyping a single one drops this entry.
        if (now == QStringList(ed.s.SeedsDrawnOnRead.begin(), ed.s.SeedsDrawnOnRead.end()))
            changes.insert(changes.begin(), {SaveChange::Why::FreshSeed, QStringLiteral("Key1 to Key4"), QStringLiteral("0 0 0 0"),
                                             now.join(QLatin1Char(' ')), {}});
    }
    return changes;
}

QString describeChange(const SaveChange& c, bool wouldBe)
{
    const QString quoted = QStringLiteral("\"%1\"");
    const bool texts = c.why == SaveChange::Why::NotANumber || c.why == SaveChange::Why::NoCp1252;
    const QString before = texts ? quoted.arg(c.before) : c.before;
    const QString saved = c.why == SaveChange::Why::NoCp1252 ? quoted.arg(c.saved) : c.saved;
    QString what;
    switch (c.why) {
    case SaveChange::Why::OutOfRange:
        what = QStringLiteral("is out of range");
        break;
    case SaveChange::Why::NotANumber:
        what = QStringLiteral("is not a number");
        break;
    case SaveChange::Why::NoCp1252:
        what = QStringLiteral("has no Windows-1252 form");
        break;
    case SaveChange::Why::NotExact:
        what = QStringLiteral("cannot be stored exactly");
        break;
    case SaveChange::Why::NotItsList:
        what = QStringLiteral("is not the code of the entry %1 shows").arg(c.list);
        break;
    case SaveChange::Why::NotInFormat:
        what = QStringLiteral("has no place in a Diablo item file");
        break;
    case SaveChange::Why::FreshSeed:
        what = QStringLiteral("are a blank item's seed and got fresh values");
        break;
    }
    // One call fills in all five texts at once, so a "%2" inside an item name is not mistaken for
    // a placeholder.
    return QStringLiteral("%1 %2 %3, %4 as %5").arg(c.field, before, what, wouldBe ? QStringLiteral("would be saved") : QStringLiteral("saved"), saved);
}

} // namespace vandrel::itemfile
