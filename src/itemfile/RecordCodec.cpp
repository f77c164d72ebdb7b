/*
 * Translates between the bytes of an item record and the editor's fields, with the Record table
 * driving both directions. Decoding looks up each entry's bytes by offset and sets the field it
 * names. Encoding walks the same table and only appends, so each entry must add exactly its width
 * or everything after it shifts. The first value without a byte form ends encoding with a
 * description instead of bytes. Restoring the sign of narrow members is a separate pass over a
 * finished record and its source.
 */
#include "itemfile/RecordCodec.h"

#include "itemfile/NumberCodecs.h"
#include "itemfile/RecordLayout.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace vandrel::itemfile {

using text::decimalText;

namespace {

constexpr int NameWidth = 64;
constexpr int NameRead = 63; // the 64th byte is never shown

// The recorded last index that bounds a list's byte on reading.
int lastIndexOf(const Editor& ed, ListField Fields::*list)
{
    // These five lists are bounded by indexes kept in State, whatever their current entry count.
    // Any other list is bounded by its own count, so an empty one gives -1.
    const State& s = ed.s;
    if (list == &Fields::ItemTypeList)
        return s.LastItemType;
    if (list == &Fields::ItemPlacement)
        return s.LastItemPlacement;
    if (list == &Fields::ItemCodeList)
        return s.LastItemCode;
    if (list == &Fields::Graphic)
        return s.LastGraphic;
    if (list == &Fields::SpellName)
        return s.LastSpellName;
    return (ed.f.*list).count() - 1;
}

void setIndicator(Editor& ed, bool indestructible)
{
    // The same display the switch sets: both durability fields locked and
    // grey for an indestructible item, open and white otherwise.
    Fields& f = ed.f;
    f.Indest.setValue(indestructible ? 1 : 0);
    for (TextField* dur : {&f.CurrentDur, &f.MaxDur}) {
        dur->setLocked(indestructible);
        dur->setColour(indestructible ? ColourButtonFace : ColourWindow);
    }
}

} // namespace

// The higher threshold is tested first because 88 passes both tests. 82 stays 82, 83..87 become
// 87..91 to step over the four oils, and 88 becomes 93 to step over 92 as well.
int itemClassFromDiablo(int b)
{
    if (b >= 88)
        return b + 5;
    if (b >= 83)
        return b + 4;
    return b;
}

// Undoes itemClassFromDiablo: 87..91 go back to 83..87, and 93 to 88. The Hellfire-only 83..86 and
// 92 fall through, so 83 yields the same byte as 87 does.
int itemClassToDiablo(int v)
{
    if (v >= 93)
        return v - 5;
    if (v >= 87 && v <= 91)
        return v - 4;
    return v;
}

bool isHellfireOnlyClass(double v)
{
    return (v >= 83 && v <= 86) || v == 92;
}

void decodeRecord(Editor& ed, QByteArrayView record, const FormatInfo& format)
{
    Fields& f = ed.f;
    const auto byteAt = [&](int offset) { return static_cast<unsigned char>(record[offset]); };
    // The number codecs count from 1, so record offset 240 is position 241.
    const auto position = [](int offset) { return static_cast<long long>(offset) + 1; };

    for (const RecordEntry& e : Record) {
        // Entries are ordered by offset, so the first one past the end finishes the record. With a
        // length of 368 that is the Hellfire tail.
        if (e.offset >= format.recordLength)
            break;
        const int b = byteAt(e.offset);
        switch (e.codec) {
        case Codec::Zero:
            break;
        case Codec::Byte:
        case Codec::CodeByte:
            (f.*e.text).setText(decimalText(b));
            break;
        case Codec::ListClampFirst:
            (f.*e.list).setIndex(b > lastIndexOf(ed, e.list) ? 0 : b);
            break;
        case Codec::ListClampLast:
            (f.*e.list).setIndex(std::min(b, lastIndexOf(ed, e.list)));
            break;
        case Codec::TextColour:
            (f.*e.list).setIndex(b <= 1 ? b : 2);
            break;
        case Codec::Name: {
            // Without a zero among these bytes all 63 are taken, which is also the longest name
            // the encoder accepts.
            const QByteArrayView raw = record.sliced(e.offset, NameRead);
            const qsizetype zero = raw.indexOf('\0');
            (f.*e.text).setText(text::fromCp1252(raw.first(zero < 0 ? raw.size() : zero).toByteArray()));
            break;
        }
        case Codec::Check:
            (f.*e.check).setValue(b != 0 ? 1 : 0);
            break;
        case Codec::Signed32:
        case Codec::Signed32Per64:
        case Codec::Signed32Per10: {
            double v = Get_Number(record, position(e.offset)).value_or(0);
            // A stored 96 in 1/64 units shows as 1.5; a stored light radius of 3 shows as 30.
            if (e.codec == Codec::Signed32Per64)
                v /= 64;
            else if (e.codec == Codec::Signed32Per10)
                v *= 10;
            (f.*e.text).setText(decimalText(v));
            // CurrentDur sits just before MaxDur in the table, so only now do both texts belong to
            // this record. Testing earlier would mix in the previous item's maximum.
            if (e.offset == MaxDurOffset)
                setIndicator(ed, text::valueOf(f.CurrentDur.text()) == 255 && text::valueOf(f.MaxDur.text()) == 255);
            break;
        }
        case Codec::Unsigned32:
            (f.*e.text).setText(decimalText(Get_GoldNumber(record, position(e.offset)).value_or(0)));
            break;
        // Only the first of the four bytes counts: 128 stays 128, 129 becomes -127 and 255 becomes
        // -1.
        case Codec::SpellBonus:
            (f.*e.text).setText(decimalText(b <= 128 ? b : b - 256));
            break;
        // The field holds Hellfire numbering for either game, so a Diablo byte 88 shows as 93.
        case Codec::ItemClass:
            (f.*e.text).setText(decimalText(format.diablo ? itemClassFromDiablo(b) : b));
            break;
        // Bits run from the lowest of the first byte: flag 10 is bit 2 of the second byte.
        case Codec::Flags:
            for (int bit = 0; bit < 32; ++bit)
                f.flags()[static_cast<size_t>(bit)]->setValue((byteAt(e.offset + bit / 8) >> (bit % 8)) & 1);
            break;
        case Codec::HellfireBits:
            for (size_t bit = 0; bit < f.hellfireBits().size(); ++bit)
                f.hellfireBits()[bit]->setValue((b >> bit) & 1);
            break;
        }
    }
}

namespace {

// Encodes one field; returns false with a description when its value has no
// byte form.
class Encoder {
public:
    Encoder(Editor& ed, bool hellfire) : m_ed(ed), m_hellfire(hellfire) {}

    // The output starts empty and is never cleared, so an Encoder serves one run.
    std::variant<QByteArray, EncodeError> run()
    {
        const int length = m_hellfire ? HellfireRecordSize : RecordSize;
        for (const RecordEntry& e : Record) {
            if (e.offset >= length)
                break;
            if (!encode(e))
                return EncodeError{m_error};
        }
        return m_out;
    }

private:
    bool fail(const QString& what)
    {
        m_error = what;
        return false;
    }

    bool putByte(double v, const QString& field)
    {
        // Rounding comes before the range test, so 255.4 is stored as 255.
        const auto b = text::wholeInRange(text::roundHalfEven(v), 0, 255);
        if (!b)
            return fail(QStringLiteral("%1 holds %2, which does not fit in one byte (0 to 255).").arg(field, decimalText(v)));
        m_out.push_back(static_cast<char>(*b));
        return true;
    }

    // The whole text must be a number.
    bool numberOf(const TextField& field, double& v)
    {
        // Needed because valueOf also accepts a text that merely starts with a number, which the
        // code lists rely on.
        if (!text::isNumeric(field.text()))
            return fail(QStringLiteral("%1 holds \"%2\", which is not a number.").arg(field.name(), field.text()));
        v = text::valueOf(field.text());
        return true;
    }

    bool putLong(double v, const QString& field)
    {
        // This range is narrower than what decoding can show: 16777216 reads from four bytes but
        // is refused here.
        const auto bytes = Get_LongNum(v);
        if (!bytes)
            return fail(QStringLiteral("%1 holds %2, which is outside the range a four-byte field can store.").arg(field, decimalText(v)));
        m_out.append(bytes->data(), 4);
        return true;
    }

    bool putIndex(const ListField& list)
    {
        // Caught here so the message speaks of a missing selection rather than of -1 not fitting
        // in a byte.
        if (list.index() < 0)
            return fail(QStringLiteral("%1 has no entry selected.").arg(list.name()));
        return putByte(list.index(), list.name());
    }

    bool encode(const RecordEntry& e)
    {
        Fields& f = m_ed.f;
        double v = 0;
        switch (e.codec) {
        case Codec::Zero:
            m_out.append(e.width, '\0');
            return true;
        case Codec::Byte:
            return numberOf(f.*e.text, v) && putByte(v, (f.*e.text).name());
        case Codec::CodeByte: {
            // A named list wins over the text field that decoding filled, so the code written is
            // that of the selected entry.
            const QString source = e.list ? (f.*e.list).text() : (f.*e.text).text();
            return putByte(text::valueOf(source), e.list ? (f.*e.list).name() : (f.*e.text).name());
        }
        case Codec::ListClampFirst:
        case Codec::ListClampLast:
        case Codec::TextColour:
            return putIndex(f.*e.list);
        case Codec::Name: {
            const QByteArray name = text::toCp1252((f.*e.text).text());
            // The size is counted in encoded bytes, and 63 at most leaves room for the terminating
            // zero.
            if (name.size() >= NameWidth)
                return fail(QStringLiteral("%1 is longer than %2 characters.").arg((f.*e.text).name()).arg(NameWidth - 1));
            m_out.append(name);
            m_out.append(NameWidth - name.size(), '\0');
            return true;
        }
        case Codec::Check:
            m_out.push_back(static_cast<char>((f.*e.check).value()));
            return true;
        case Codec::Signed32:
        case Codec::Unsigned32:
        case Codec::Signed32Per64:
        case Codec::Signed32Per10:
            if (!numberOf(f.*e.text, v))
                return false;
            // Reverses the decoder's scaling. The result is then rounded: 1.01 times 64 is 64.64,
            // stored as 65.
            if (e.codec == Codec::Signed32Per64)
                v *= 64;
            else if (e.codec == Codec::Signed32Per10)
                v /= 10;
            return putLong(v, (f.*e.text).name());
        case Codec::SpellBonus:
            return encodeSpellBonus(f.*e.text);
        case Codec::ItemClass: {
            double cls = text::valueOf((f.*e.list).text());
            // The list uses Hellfire numbers, so a Diablo record turns 93 into 88. A number
            // outside 0..255 stays unconverted, and putByte then reports it as the list gives it.
            if (!m_hellfire) {
                if (const auto whole = text::wholeInRange(text::roundHalfEven(cls), 0, 255))
                    cls = itemClassToDiablo(static_cast<int>(*whole));
            }
            return putByte(cls, (f.*e.list).name());
        }
        case Codec::Flags: {
            char bytes[4] = {};
            for (int bit = 0; bit < 32; ++bit)
                if (f.flags()[static_cast<size_t>(bit)]->value() == 1)
                    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (1 << (bit % 8)));
            m_out.append(bytes, 4);
            return true;
        }
        case Codec::HellfireBits: {
            int bits = 0;
            for (size_t bit = 0; bit < f.hellfireBits().size(); ++bit)
                if (f.hellfireBits()[bit]->value() == 1)
                    bits |= 1 << bit;
            m_out.push_back(static_cast<char>(bits));
            return true;
        }
        }
        // Reached only by a codec without a case above; it fails the whole record rather than
        // leave its bytes out.
        return fail(QStringLiteral("Unknown record entry."));
    }

    // A negative spell level is stored as its byte value, as the field's
    // text would give it.  The field itself is left alone, so encoding
    // changes nothing (the description encodes on every edit).
    bool encodeSpellBonus(const TextField& field)
    {
        double v = 0;
        if (!numberOf(field, v))
            return false;
        // -3 becomes 253, stored as FD 00 00 00, and decoding turns that first byte back into -3.
        if (v < 0)
            v = text::valueOf(decimalText(v + 256));
        return putLong(v, field.name());
    }

    Editor& m_ed;
    bool m_hellfire;
    QByteArray m_out;
    QString m_error;
};

} // namespace

std::variant<QByteArray, EncodeError> encodeRecord(Editor& ed, bool hellfire)
{
    return Encoder(ed, hellfire).run();
}

void keepNegativeMembers(QByteArray& encoded, QByteArrayView source)
{
    // A one-byte field on a four-byte boundary whose next three bytes the
    // table writes as zeros is the first byte of a four-byte member; a flag
    // (a check box) has no sign to keep.
    for (std::size_t i = 0; i + 1 < Record.size(); ++i) {
        const RecordEntry& e = Record[i];
        const RecordEntry& next = Record[i + 1];
        // NameType1 at 340 qualifies, for example, as three zero bytes follow it at 341.
        if (e.width != 1 || e.offset % 4 != 0 || e.codec == Codec::Check || next.codec != Codec::Zero || next.width < 3)
            continue;
        const qsizetype at = e.offset;
        // A changed first byte means a new value, to which the old sign no longer belongs. The
        // size tests also pass over the tail at 368 in a Diablo record.
        if (at + 4 > encoded.size() || at + 4 > source.size() || encoded[at] != source[at])
            continue;
        // FC FF FF FF is -4 but shows as 252 and is encoded as FC 00 00 00; the three FF bytes are
        // put back. A source holding FC 00 00 00 really is 252 and stays so.
        const bool negative = static_cast<signed char>(source[at]) < 0;
        if (negative && source.sliced(at + 1, 3) == QByteArrayView("\xFF\xFF\xFF", 3))
            encoded.replace(at + 1, 3, "\xFF\xFF\xFF", 3);
    }
}

} // namespace vandrel::itemfile
