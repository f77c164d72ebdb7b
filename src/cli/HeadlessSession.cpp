#include "cli/HeadlessSession.h"

#include "app/ReferenceFile.h"

#include <QDir>

#include <cstdio>

namespace vandrel::cli {

QString failureReason(const QString& messageText)
{
    QString reason = messageText;
    if (reason.startsWith(QLatin1String("Error: ")))
        reason.remove(0, 7);
    return reason.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

namespace {

void failureLine(const QString& subject, const QString& reason)
{
    const QString line = subject.isEmpty() ? reason : subject + QStringLiteral(": ") + reason;
    std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(line));
}

} // namespace

Answer HeadlessPrompts::message(const MessageRequest& request)
{
    messages.push_back(request);
    if (request.title == QLatin1String("Error"))
        failureLine(request.file.isEmpty() ? subject : request.file, failureReason(request.text));
    else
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

HeadlessSession::HeadlessSession(const QString& programDir, Pictures pictures) : m_editor(std::make_unique<Editor>())
{
    Editor& ed = *m_editor;
    ed.prompts = &m_prompts;
    ed.settings = &m_settings;
    ed.random = &m_random;
    ed.programDir = programDir;
    app::wire(ed);
    // The recent files menu has no view here, and writing its four captions
    // after every load cost as much as a tenth of showing an item.
    ed.hooks.Show_RecentFiles = {};
    if (pictures == Pictures::Skipped) {
        ed.hooks.Show_GraphicPicture = {};
        ed.hooks.Show_SpellPicture = {};
    }
}

bool HeadlessSession::start()
{
    const QString found = app::Check_IniFile(*m_editor);
    m_prompts.subject = found.isEmpty() ? QDir(m_editor->programDir).filePath(QString::fromLatin1(app::ReferenceFileName)) : found;
    const qsizetype before = m_prompts.messages.size();
    const bool started = app::Form_Load(*m_editor) == app::StartResult::Shown;
    // The window ends without a word when the file is not Vandrel's own; a
    // command line still says why it did nothing.
    if (!started && m_prompts.messages.size() == before)
        failureLine(m_prompts.subject, QStringLiteral("not a Vandrel reference data file (its [End] section is missing or altered)"));
    m_prompts.subject.clear();
    return started;
}

} // namespace vandrel::cli
