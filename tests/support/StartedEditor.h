/*
 * Gives a test a running editor in one declaration: the constructor lays down the reference file,
 * hands the editor its prompts, settings and random source, wires it and runs the load step. That
 * order matters, because Form_Load must find the file and the pointers in place. The outcome stays
 * in result, the editor is reached through * and ->, and files pass to and from it through the
 * temporary folder.
 */
#pragma once

// An editor started exactly as the program starts it, in a temporary program
// folder holding a reference data file of the test's choosing.

#include "app/Startup.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vandrel::test {

// A small reference data file with lists long enough for every clamp and
// range the tests reach: entry k of each list is "k - name k".
inline QByteArray miniReferenceFile()
{
    QByteArray out;
    // Appends through a reference to out, so the order of the calls below is the order of the
    // sections in the file. Numbering starts at 0: a count of 6 ends with entry 5.
    const auto section = [&out](const char* header, int count, const char* name) {
        out += QByteArray(header) + "\r\n";
        for (int k = 0; k < count; ++k)
            out += QByteArray::number(k) + " - " + name + " " + QByteArray::number(k) + "\r\n";
    };
    section("[ItemGraphicList]", 228, "graphic");
    section("[ItemPlacment]", 10, "placement");
    section("[SpellList]", 53, "spell");
    section("[Prefix/SuffixList]", 90, "power");
    section("[UniqueList]", 111, "unique");
    section("[ItemType]", 16, "type");
    section("[ItemClass]", 168, "class");
    section("[MagicType]", 56, "magic");
    section("[ItemCode]", 6, "code");
    out += "[NameTypeSub]\r\n[2]\r\nfox\r\nthe fox\r\n[38]\r\nKing's\r\n[3]\r\nJade\r\n[4]\r\nof vim\r\n";
    out += "[End]\r\nVandrelItem\r\nData!\r\n";
    return out;
}

inline QByteArray shippedReferenceFile()
{
    QFile f(QStringLiteral(VANDREL_SOURCE_DIR "/data/Vandrel.Txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the shipped Vandrel.Txt is missing");
    return f.readAll();
}

class StartedEditor {
public:
    explicit StartedEditor(const QByteArray& referenceFile = miniReferenceFile(), const QString& commandLine = QString())
        : ed(std::make_unique<Editor>())
    {
        // A null array leaves the folder without the file; an empty array that is not null still
        // writes one of zero length.
        if (!referenceFile.isNull())
            writeFile(QStringLiteral("Vandrel.Txt"), referenceFile);
        ed->prompts = &prompts;
        ed->settings = &settings;
        ed->random = &random;
        ed->programDir = dir.path();
        app::wire(*ed);
        result = app::Form_Load(*ed, commandLine);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return path(name);
    }
    QByteArray readFile(const QString& name) const
    {
        // A file that cannot be opened reads as empty, just like an empty one.
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Editor& operator*() { return *ed; }
    Editor* operator->() { return ed.get(); }

    QTemporaryDir dir;
    FakePrompts prompts;
    MemorySettings settings;
    FixedRandom random;
    // Declared after the folder, prompts, settings and random source so that it is destroyed
    // before them; the editor holds pointers to three of these.
    std::unique_ptr<Editor> ed;
    app::StartResult result = app::StartResult::Ended;
};

} // namespace vandrel::test
