/*
 * Combines the user's choice of generation rules with what a save tells, and keeps that choice in
 * the settings. Reading and writing share the same keys and words, so a remembered choice comes
 * back as it was written. A save can only add to the user's shareware and multiplayer rules, never
 * switch one off.
 */
#include "app/RulesChoice.h"

namespace vandrel::app {

namespace {

const QString EngineKey = QStringLiteral("GenerationRules");
const QString SharewareKey = QStringLiteral("GenerationShareware");
const QString MultiplayerKey = QStringLiteral("GenerationMultiplayer");

const QString Port = QStringLiteral("port");
const QString Original = QStringLiteral("original");

bool flag(const SettingsStore& settings, const QString& key)
{
    // Only the exact text "1" means on; a missing key or any other text reads as off.
    return settings.value(key).value_or(QString()) == QLatin1String("1");
}

} // namespace

SaveRules saveRulesOf(const saves::SaveContents& contents)
{
    return {contents.shareware, contents.multiplayer};
}

generate::Rules rulesFor(Game game, const RulesChoice& chosen, const std::optional<SaveRules>& save)
{
    const SaveRules fromSave = save.value_or(SaveRules{});
    // Either side is enough: multiplayer off in the choice but on in the save gives multiplayer
    // rules.
    return generate::Rules(game, chosen.engine, chosen.multiplayer || fromSave.multiplayer,
                           chosen.shareware || fromSave.shareware);
}

RulesChoice rememberedRulesChoice(const SettingsStore* settings)
{
    RulesChoice choice;
    if (!settings)
        return choice;
    // Anything but the one other word keeps the default.
    if (settings->value(EngineKey) == Original)
        choice.engine = generate::Engine::Original;
    choice.shareware = flag(*settings, SharewareKey);
    choice.multiplayer = flag(*settings, MultiplayerKey);
    return choice;
}

void rememberRulesChoice(SettingsStore* settings, const RulesChoice& choice)
{
    if (!settings)
        return;
    settings->setValue(EngineKey, choice.engine == generate::Engine::Original ? Original : Port);
    settings->setValue(SharewareKey, choice.shareware ? QStringLiteral("1") : QStringLiteral("0"));
    settings->setValue(MultiplayerKey, choice.multiplayer ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace vandrel::app
