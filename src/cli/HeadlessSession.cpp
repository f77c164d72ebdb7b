#include "cli/HeadlessSession.h"

#include "app/ReferenceFile.h"
#include "cli/Voice.h"

#include <QDir>

#include <utility>

namespace vandrel::cli {

QString failureReason(const QString& messageText)
{
    // The window's numbered messages and the system's words, in the plain
    // words of a command line, each thing said one way.
    static const std::pair<const char*, const char*> Plain[] = {
        {"Error 035: File Contains No Data", "the file holds no data"},
        {"Error 039: Ini File Not Found", "no such file"},
        {"Error: No such file.", "no such file"},
        {"Error: This is a folder, not a file.", "a folder, not a file"},
        {"Error 043: Unknown File Type", "not an item file name: item files end in .itm, .hif, .mif or .die"},
    };
    for (const auto& [numbered, plain] : Plain)
        if (messageText == QLatin1String(numbered))
            return QString::fromLatin1(plain);
    QString reason = messageText;
    if (reason.startsWith(QLatin1String("Error: ")))
        reason.remove(0, 7);
    return reason.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

Answer HeadlessPrompts::message(const MessageRequest& request)
{
    messages.push_back(request);
    // A question is the command's to answer, and to report: the command line
    // said beforehand what to answer.
    if (request.buttons == MessageButtons::YesNo)
        return answerYes ? Answer::Yes : Answer::No;
    complain(request.file.isEmpty() ? subject : request.file, failureReason(request.text));
    return request.defaultAnswer;
}

void HeadlessPrompts::notice(const QString& file, const QString& text)
{
    if (!text.isEmpty())
        complain(file, QStringLiteral("warning: ") + text);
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
        complain(m_prompts.subject, QStringLiteral("not a Vandrel reference data file (its [End] section is missing or altered)"));
    m_prompts.subject.clear();
    return started;
}

} // namespace vandrel::cli
