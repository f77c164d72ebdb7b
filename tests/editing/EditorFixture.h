#pragma once

// An editor after start-up, with small made-up lists shaped like those of the
// reference data file, every edit handler installed and a recorder on the
// field checks.

#include "editing/Install.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"

#include <QStringList>

namespace vandrel::test {

// Multiplier names: code 12 lists "Fine" twice (once in capitals) and "of
// Fire"; code 7 lists "Of Fire" at position 1.  Other codes list nothing.
inline void fillNameTypeSub(NameTypeSubTable& t)
{
    const QStringList code12{"Sharp", "Fine", "of Fire", "FINE"};
    const QStringList code7{"Gleam", "Of Fire", "of the Bear"};
    for (int k = 0; k < code12.size(); ++k)
        t.set(12, k, code12[k]);
    for (int k = 0; k < code7.size(); ++k)
        t.set(7, k, code7[k]);
}

// "0 - name 0" .. "n-1 - name n-1", and with a none entry "n - None" last,
// whose code equals the list's last index.
inline std::int16_t fill(ListField& list, int n, bool noneLast = false)
{
    list.clear();
    for (int k = 0; k < n; ++k)
        list.addItem(QStringLiteral("%1 - %2 %1").arg(k).arg(list.name()));
    if (noneLast)
        list.addItem(QStringLiteral("%1 - None").arg(n));
    return static_cast<std::int16_t>(list.count() - 1);
}

struct EditorFixture {
    Editor ed;
    FixedRandom random;
    QStringList checks; // SkipField of every Check_Fields call, in call order
    int graphicPictures = 0;
    int spellPictures = 0;

    EditorFixture()
    {
        ed.random = &random;
        State& s = ed.s;
        Fields& f = ed.f;
        s.LastGraphic = fill(f.Graphic, 230); // more than the game's 227
        s.LastItemPlacement = fill(f.ItemPlacement, 4);
        s.LastSpellName = fill(f.SpellName, 5);
        s.LastPrefix = fill(f.PrefixList, 8, true);
        s.LastSuffix = fill(f.SuffixList, 8, true);
        s.LastUnique = fill(f.ShowStUnList, 5, true);
        s.LastItemType = fill(f.ItemTypeList, 4);
        s.LastItemClass = fill(f.ItemClassList, 6, true);
        s.LastMagicType = fill(f.MagicTypeList, 3, true);
        s.LastItemCode = fill(f.ItemCodeList, 4);
        for (int n = 0; n < 256; ++n) {
            const QString entry = QStringLiteral("%1 -").arg(n, 3, 10, QLatin1Char('0'));
            f.NameType1List.addItem(entry);
            f.NameType2List.addItem(entry);
        }
        s.LastNameType = 255;
        for (const char* c : {"Normal", "Magical", "Unique"})
            f.TextColor.addItem(QString::fromLatin1(c));
        fillNameTypeSub(s.NameTypeSub);

        editing::install(ed);
        const auto inner = ed.hooks.Check_Fields;
        ed.hooks.Check_Fields = [this, inner](const QString& skip) {
            checks << skip;
            inner(skip);
        };
        ed.hooks.Show_GraphicPicture = [this] { ++graphicPictures; };
        ed.hooks.Show_SpellPicture = [this] { ++spellPictures; };

        // As the start-up leaves the window: an empty item with fresh seeds.
        s.LoadingFields = 2;
        ed.Reset_Fields();
        ed.freshSeeds();
        s.LoadingFields = 0;
        forget();
    }

    void forget()
    {
        checks.clear();
        graphicPictures = spellPictures = 0;
    }

    // Fields set the way the program sets them, without checks.
    template <class F>
    void loading(F&& f)
    {
        ed.s.LoadingFields = 1;
        f();
        ed.s.LoadingFields = 0;
        forget();
    }

    TextField& text(const QString& name) { return as<TextField>(name, Control::Kind::Text); }
    ListField& list(const QString& name) { return as<ListField>(name, Control::Kind::List); }
    CheckField& box(const QString& name) { return as<CheckField>(name, Control::Kind::Check); }
    Field& field(const QString& name)
    {
        Control* c = ed.f.find(name);
        if (!c || (c->kind() != Control::Kind::Text && c->kind() != Control::Kind::List && c->kind() != Control::Kind::Check))
            qFatal("no field %s", qPrintable(name));
        return static_cast<Field&>(*c);
    }

    // Every field's state in one text, to compare two editors.
    QStringList snapshot() const
    {
        QStringList out;
        for (const Control* c : ed.f.controls()) {
            if (c->kind() == Control::Kind::Text) {
                const auto* t = static_cast<const TextField*>(c);
                out << QStringLiteral("%1=%2 locked=%3 colour=%4").arg(c->name(), t->text()).arg(t->locked()).arg(t->colour());
            } else if (c->kind() == Control::Kind::List) {
                const auto* l = static_cast<const ListField*>(c);
                out << QStringLiteral("%1=%2 [%3]").arg(c->name()).arg(l->index()).arg(l->entries().join(u'|'));
            } else if (c->kind() == Control::Kind::Check) {
                out << QStringLiteral("%1=%2").arg(c->name()).arg(static_cast<const CheckField*>(c)->value());
            }
        }
        return out;
    }

private:
    template <class T>
    T& as(const QString& name, Control::Kind kind)
    {
        Control* c = ed.f.find(name);
        if (!c || c->kind() != kind)
            qFatal("no field %s of that kind", qPrintable(name));
        return static_cast<T&>(*c);
    }
};

// Consecutive repeats removed: a handler may check once through a list it
// sets and once itself, and what matters is the name it checks with.
inline QStringList collapsed(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        if (out.isEmpty() || out.last() != n)
            out << n;
    return out;
}

} // namespace vandrel::test
