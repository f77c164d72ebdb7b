/*
 * Connects the field handlers and fills the editor's hooks; the stored handlers keep a reference
 * to the editor, which must outlive them.
 */
#include "editing/Install.h"

#include "editing/CodeLists.h"
#include "editing/Switch.h"

namespace vandrel::editing {

void install(Editor& ed)
{
    installCodeLists(ed);
    installMultipliers(ed);
    installSwitch(ed);
    ed.hooks.Reset_Fields = [&ed] { Reset_Fields(ed); };
    ed.hooks.Check_Fields = [&ed](const QString& skipField) { Check_Fields(ed, skipField); };
}

} // namespace vandrel::editing
