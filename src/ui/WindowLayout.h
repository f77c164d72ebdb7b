#pragma once

#include <QtGlobal>

#include <span>

namespace vandrel {
struct Editor;
}

namespace vandrel::ui::layout {

// What the main window is made of, as data: the window code builds every
// widget from these tables and knows no position, caption or tool tip itself.
// All measures are twips.

enum class Kind {
    Text,   // single-line text box bound to a text field
    List,   // pick-only drop-down list bound to a list field
    Check,  // check box bound to a check field (its caption is the field's)
    Notice, // the red "Graphic Dll Not Found" label
    Image,  // picture box
    Group,  // captioned frame that holds other controls
};

inline constexpr int TextHeight = 285;
inline constexpr int ListHeight = 315;
inline constexpr int CheckHeight = 195;
inline constexpr int LabelHeight = 195;
inline constexpr int LabelDrop = 60; // a caption label stands this far below its row's top

// One control.  `container` is the page frame or group it sits in; `label` is
// the caption label on the same row (a Notice's or Group's own caption).
// Rows are listed in keyboard focus order.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* container;
    int left, top, width, height;
    const char* toolTip; // nullptr: none
    const char* label = nullptr;
    int labelLeft = 0;
    int labelWidth = 0;
};

// A tab control; tabs come in focus order after every control.
struct TabRow {
    const char* name;
    int left, top, width, height;
    int frameWidth, frameHeight; // the frame of every page
};
inline constexpr int FrameLeft = 120;
inline constexpr int FrameTop = 360;

// One page of a tab control and the caption-less frame that fills it.
struct PageRow {
    const char* tab;
    const char* caption;
    const char* frame;
};

std::span<const ControlRow> controls();
std::span<const TabRow> tabs();
std::span<const PageRow> pages();

inline constexpr int ClientWidth = 8025;
inline constexpr int ClientHeight = 6030;
inline constexpr int Line1Length = 14220; // runs past the window's edge, as designed

// The menu bar.  Entries named by the field model take their captions from
// it; the menu titles are the window's own.
enum class MenuKind { Title, Command, Separator, Submenu };
struct MenuRow {
    const char* name;
    MenuKind kind;
    const char* parent;        // the title or submenu it belongs to
    const char* caption;       // titles only; the others are the field model's
    char ctrlKey;              // Ctrl + this letter; 0: no shortcut
    void (*command)(Editor&);  // nullptr: no command
    bool shift = false;        // Ctrl + Shift + the letter
};
std::span<const MenuRow> menus();

} // namespace vandrel::ui::layout
