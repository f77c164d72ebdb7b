#include "cli/HeadlessSession.h"

#include <cstdio>

namespace vandrel::cli {

Answer HeadlessPrompts::message(const MessageRequest& request)
{
    messages.push_back(request);
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))));
    if (request.buttons == MessageButtons::YesNo)
        return answerYes ? Answer::Yes : Answer::No;
    return request.defaultAnswer;
}

std::optional<QString> RunSettings::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

HeadlessSession::HeadlessSession(const QString& programDir) : m_editor(std::make_unique<Editor>())
{
    Editor& ed = *m_editor;
    ed.prompts = &m_prompts;
    ed.settings = &m_settings;
    ed.random = &m_random;
    ed.programDir = programDir;
    app::wire(ed);
}

bool HeadlessSession::start()
{
    return app::Form_Load(*m_editor) == app::StartResult::Shown;
}

} // namespace vandrel::cli
