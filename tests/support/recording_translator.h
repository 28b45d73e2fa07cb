#pragma once

// A translator that records every lookup the widgets make and translates the texts of
// chosen contexts into marked ones, so a test sees both the context a text was looked
// up under and that the looked-up text is what the widget shows.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct TranslationLookup
{
    std::string context;
    std::string source;

    bool operator==(const TranslationLookup &other) const
    {
        return context == other.context && source == other.source;
    }
};

inline void PrintTo(const TranslationLookup &lookup, std::ostream *os)
{
    *os << '(' << lookup.context << ", \"" << lookup.source << "\")";
}

class RecordingTranslator : public QTranslator
{
public:
    explicit RecordingTranslator(QStringList markedContexts)
        : markedContexts(std::move(markedContexts))
    {
        QCoreApplication::installTranslator(this);
    }
    ~RecordingTranslator() override { QCoreApplication::removeTranslator(this); }

    RecordingTranslator(const RecordingTranslator &) = delete;
    RecordingTranslator &operator=(const RecordingTranslator &) = delete;

    // What a text of a marked context shows once translated.
    static QString marked(const QString &context, const QString &source)
    {
        return QLatin1Char('[') + context + QLatin1Char(']') + source;
    }

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        const QString contextName = QString::fromUtf8(context ? context : "");
        const QString source = QString::fromUtf8(sourceText ? sourceText : "");
        seen.push_back({contextName.toStdString(), source.toStdString()});
        // Qt looks up its own settings this way too (the layout direction), so only the
        // chosen contexts are changed; a null result keeps the source text.
        if (!markedContexts.contains(contextName))
            return QString();
        return marked(contextName, source);
    }

    // Without this the application reports the translator as empty (it still asks it).
    bool isEmpty() const override { return false; }

    // The lookups of this program's own forms: Qt's and Qwt's classes look up their
    // texts under their class names, all of which start with 'Q'.
    std::vector<TranslationLookup> ownLookups() const
    {
        std::vector<TranslationLookup> own;
        for (const TranslationLookup &lookup : seen)
            if (lookup.context.empty() || lookup.context[0] != 'Q')
                own.push_back(lookup);
        return own;
    }

    const std::vector<TranslationLookup> &allLookups() const { return seen; }
    void clear() { seen.clear(); }

private:
    QStringList markedContexts;
    mutable std::vector<TranslationLookup> seen; // translate() is const in QTranslator
};
