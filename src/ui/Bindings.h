#pragma once

#include "form/Controls.h"

class QAction;
class QCheckBox;
class QObject;
class QWidget;

namespace vandrel::ui {

class PickList;
class PictureView;
class TabbedPanel;
class TextBox;

// Each binding makes one widget show one control of the field model, and
// turns what the user does to the widget into that control's own operation.
// The field model stays the only holder of the item: the widget follows it
// through the control's viewUpdate, with its signals blocked, so no event is
// raised twice.  Connections live as long as `links`.
void bindText(TextField& field, TextBox* box, QObject* links);
void bindList(ListField& field, PickList* list, QObject* links);
void bindCheck(CheckField& field, QCheckBox* box, QObject* links);
void bindTab(TabControl& tab, TabbedPanel* panel, QObject* links);
void bindVisibility(Label& label, QWidget* widget);
void bindPicture(PictureBox& box, PictureView* view);
// An entry without a command is drawn greyed.
void bindMenu(MenuEntry& entry, QAction* action, bool hasCommand);
void bindCaption(WindowCaption& caption, QWidget* window);

} // namespace vandrel::ui
