#pragma once

#include "script_model.h"
#include "script_text_edit.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>

namespace cmq::testing {

// Every script a window hands back, for tests that count and inspect them.
struct ScriptRecorder {
    int Calls = 0;
    AnimationScript Last;

    std::function<void(AnimationScript)> Callback() {
        return [this](AnimationScript script) {
            ++Calls;
            Last = std::move(script);
        };
    }
};

inline QStringList Texts(const AnimationScript& script) {
    QStringList texts;
    for (const ScriptLine& line : script.Lines()) {
        texts.append(QString::fromStdString(line.Text));
    }
    return texts;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The named control of a window; a missing one fails the test run.
template <class T> T* Child(const QObject* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        qWarning("no control named %s", name);
        throw std::runtime_error(name);
    }
    return child;
}

// A line added after the last one of the script window's text, as one edit.
inline void AppendLine(ScriptTextEdit* text, const QString& line) {
    text->SetCaret(text->Lines().End());
    text->InsertPlainText(QLatin1Char('\n') + line);
}

} // namespace cmq::testing
