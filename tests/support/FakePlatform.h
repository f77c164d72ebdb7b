/*
 * A test fills the public queues first, runs the code that asks, then reads back the request lists
 * and counters. A question logs its request before it takes one entry from the front of its own
 * queue, so answers are used up in call order. A queue that runs dry is not an error: a message
 * gets its default button, and the file and item pickers report a cancel.
 */
#pragma once

// Scripted stand-ins for the desktop: they record every message and dialog and
// answer from queues the test fills.

#include "form/Platform.h"

#include <QHash>
#include <QList>

#include <deque>
#include <optional>

namespace vandrel::test {

class FakePrompts final : public Prompts {
public:
    QList<MessageRequest> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;
    std::deque<Answer> answers;                      // next message answers; empty: the default button
    std::deque<std::optional<QString>> openAnswers;  // nullopt = cancel
    std::deque<std::optional<QString>> saveAnswers;
    QList<QList<SavedItemEntry>> pickRequests;
    std::deque<std::optional<int>> picks;            // nullopt = cancel
    QStringList shownSaves; // saved games shown in their windows
    QStringList savesToPut; // ... and those shown waiting to put the editor's item
    int aboutShown = 0;
    int quitCalls = 0;

    Answer message(const MessageRequest& r) override
    {
        messages.push_back(r);
        if (answers.empty())
            return r.defaultAnswer;
        // Copied out before pop_front() destroys the element that front() refers to.
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> openFile(const FileDialogRequest& r) override
    {
        openRequests.push_back(r);
        return pop(openAnswers);
    }
    std::optional<QString> saveFile(const FileDialogRequest& r) override
    {
        saveRequests.push_back(r);
        return pop(saveAnswers);
    }
    // The pick is returned as scripted, without a check against the size of `items`; the first
    // argument is not recorded.
    std::optional<int> pickSavedItem(const QString&, const QList<SavedItemEntry>& items) override
    {
        pickRequests.push_back(items);
        if (picks.empty())
            return std::nullopt;
        const std::optional<int> pick = picks.front();
        picks.pop_front();
        return pick;
    }
    void showSavedGame(const QString& path, bool toPut) override { (toPut ? savesToPut : shownSaves) << path; }
    void showAbout() override { ++aboutShown; }
    void quit() override { ++quitCalls; }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }

private:
    // An empty queue and a queued nullopt both read as cancel, but only the latter uses up an
    // entry: {nullopt, "a"} gives cancel, "a", then cancel from there on.
    static std::optional<QString> pop(std::deque<std::optional<QString>>& q)
    {
        if (q.empty())
            return std::nullopt;
        const bool chosen = q.front().has_value();
        const QString path = chosen ? *q.front() : QString();
        q.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }
};

class MemorySettings final : public SettingsStore {
public:
    // Filling this directly seeds a setting without raising `writes`.
    QHash<QString, QString> values;
    int writes = 0;
    std::optional<QString> value(const QString& key) const override
    {
        // A stored empty string still counts as a value; only a missing key gives nullopt.
        const auto it = values.constFind(key);
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    }
    void setValue(const QString& key, const QString& v) override
    {
        values.insert(key, v);
        // Counts calls, not changes: storing the same value twice adds 2.
        ++writes;
    }
};

} // namespace vandrel::test
