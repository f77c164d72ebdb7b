#pragma once

#include "form/Picture.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace vandrel {

// The events a field raises.  Handlers run synchronously inside the write
// that raised them, exactly as the toolkit of the original editor did.
enum class Event { Click, Change, DropDown };

// Colours the logic hands to text fields: system colour numbers, stored as
// given.  The view maps them onto its palette.
inline constexpr int ColourWindow = 5;
inline constexpr int ColourButtonFace = 15;

class Control;

// Every control adds itself here in declaration order, so the window holds
// one list of its controls without a second hand-written table.
class ControlRegistry {
public:
    void add(Control* c) { m_controls.push_back(c); }
    const std::vector<Control*>& controls() const { return m_controls; }

    // Called after the value of any field changed: a text, a chosen entry, a
    // check.  What tells whether the item was edited listens here.
    std::function<void()> onValueChange;
    void valueChanged() const
    {
        if (onValueChange)
            onValueChange();
    }

private:
    std::vector<Control*> m_controls;
};

class Control {
public:
    enum class Kind { Text, List, Check, Label, Picture, Menu, Tab, Window };

    Control(ControlRegistry& reg, const char* name, Kind kind) : m_name(QString::fromLatin1(name)), m_kind(kind) { reg.add(this); }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const QString& name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // The view's callback: called after every change of state, before any
    // event handler runs.  The core never depends on it.
    std::function<void()> viewUpdate;

protected:
    void updated() const
    {
        if (viewUpdate)
            viewUpdate();
    }

private:
    QString m_name;
    Kind m_kind;
};

// A control that raises events to the edit handlers.
class Field : public Control {
public:
    Field(ControlRegistry& reg, const char* name, Kind kind) : Control(reg, name, kind), m_registry(&reg) {}

    void on(Event e, std::function<void()> handler) { m_handlers[static_cast<size_t>(e)] = std::move(handler); }
    void raise(Event e) const
    {
        if (const auto& h = m_handlers[static_cast<size_t>(e)])
            h();
    }

    // What a user does to the field.
    void click() const { raise(Event::Click); }
    void dropDown() const { raise(Event::DropDown); }

protected:
    void valueChanged() const { m_registry->valueChanged(); }

private:
    std::array<std::function<void()>, 3> m_handlers;
    const ControlRegistry* m_registry;
};

class TextField : public Field {
public:
    TextField(ControlRegistry& reg, const char* name, const char* initial, int maxLength)
        : Field(reg, name, Kind::Text), m_text(QString::fromLatin1(initial)), m_maxLength(maxLength)
    {
    }

    const QString& text() const { return m_text; }
    // A text set to the text it holds raises nothing: the handler chains of
    // code fields and lists end on this rule.
    void setText(const QString& t)
    {
        if (t == m_text)
            return;
        m_text = t;
        updated();
        valueChanged();
        raise(Event::Change);
    }

    bool locked() const { return m_locked; }
    void setLocked(bool on)
    {
        m_locked = on;
        updated();
    }
    int colour() const { return m_colour; }
    void setColour(int c)
    {
        m_colour = c;
        updated();
    }
    // Most characters the user may type; 0 = no limit.  Limits typing only.
    int maxLength() const { return m_maxLength; }

private:
    QString m_text;
    bool m_locked = false;
    int m_colour = ColourWindow;
    int m_maxLength;
};

class ListField : public Field {
public:
    ListField(ControlRegistry& reg, const char* name) : Field(reg, name, Kind::List) {}

    void addItem(const QString& entry)
    {
        m_entries.push_back(entry);
        updated();
    }
    // Many entries at once, shown to the view in one go.
    void addItems(const QStringList& entries)
    {
        m_entries += entries;
        updated();
    }
    void clear()
    {
        m_entries.clear();
        m_index = -1;
        updated();
    }
    int count() const { return static_cast<int>(m_entries.size()); }
    const QStringList& entries() const { return m_entries; }
    int index() const { return m_index; }
    QString text() const { return m_index >= 0 ? m_entries[m_index] : QString(); }

    // Setting an index raises Click even when the index does not change, so
    // that a reset always refills the multiplier sub-lists.  An index that
    // names no entry (index 0 of an empty list among them) changes nothing
    // and raises nothing; the caller simply goes on.
    void setIndex(int i)
    {
        if (i < -1 || i >= count())
            return;
        const bool changed = i != m_index;
        m_index = i;
        updated();
        if (changed)
            valueChanged();
        raise(Event::Click);
    }

private:
    QStringList m_entries;
    int m_index = -1;
};

class CheckField : public Field {
public:
    CheckField(ControlRegistry& reg, const char* name, const char* caption)
        : Field(reg, name, Kind::Check), m_caption(QString::fromLatin1(caption))
    {
    }

    int value() const { return m_value; }
    // Setting the value it holds raises nothing.
    void setValue(int v)
    {
        v = v ? 1 : 0;
        if (v == m_value)
            return;
        m_value = v;
        updated();
        valueChanged();
        raise(Event::Click);
    }
    // A user's click toggles the box; the box's Click follows its new value.
    void toggle() { setValue(1 - m_value); }
    const QString& caption() const { return m_caption; }

private:
    int m_value = 0;
    QString m_caption;
};

class Label : public Control {
public:
    Label(ControlRegistry& reg, const char* name, bool visible = true) : Control(reg, name, Kind::Label), m_visible(visible) {}
    bool visible() const { return m_visible; }
    void setVisible(bool v)
    {
        m_visible = v;
        updated();
    }

private:
    bool m_visible;
};

class PictureBox : public Control {
public:
    PictureBox(ControlRegistry& reg, const char* name) : Control(reg, name, Kind::Picture) {}
    bool visible() const { return m_visible; }
    void setVisible(bool v)
    {
        m_visible = v;
        updated();
    }
    const Picture& picture() const { return m_picture; }
    void setPicture(Picture p)
    {
        m_picture = std::move(p);
        updated();
    }

private:
    bool m_visible = true;
    Picture m_picture;
};

class MenuEntry : public Control {
public:
    MenuEntry(ControlRegistry& reg, const char* name, const char* caption, bool visible = true)
        : Control(reg, name, Kind::Menu), m_caption(QString::fromLatin1(caption)), m_visible(visible)
    {
    }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& c)
    {
        m_caption = c;
        updated();
    }
    bool visible() const { return m_visible; }
    void setVisible(bool v)
    {
        m_visible = v;
        updated();
    }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool e)
    {
        m_enabled = e;
        updated();
    }

private:
    QString m_caption;
    bool m_visible;
    bool m_enabled = true;
};

class TabControl : public Control {
public:
    TabControl(ControlRegistry& reg, const char* name) : Control(reg, name, Kind::Tab) {}
    int page() const { return m_page; }
    void selectPage(int p)
    {
        m_page = p;
        updated();
    }

private:
    int m_page = 0;
};

class WindowCaption : public Control {
public:
    WindowCaption(ControlRegistry& reg, const char* name, const char* caption)
        : Control(reg, name, Kind::Window), m_caption(QString::fromLatin1(caption))
    {
    }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& c)
    {
        m_caption = c;
        updated();
    }
    // Whether the item was edited since it was read, saved or made new: the
    // window then shows " *" after the caption.
    bool changed() const { return m_changed; }
    void setChanged(bool changed)
    {
        if (changed == m_changed)
            return;
        m_changed = changed;
        updated();
    }
    QString shown() const { return m_changed ? m_caption + QStringLiteral(" *") : m_caption; }

private:
    QString m_caption;
    bool m_changed = false;
};

} // namespace vandrel
