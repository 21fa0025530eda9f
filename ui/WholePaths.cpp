#include "ui/WholePaths.h"

#include <QTextBoundaryFinder>

namespace {

constexpr QChar kWordJoiner(0x2060);

// About the widest line a message box gives its text: a longer path wraps,
// rather than making the box wider than the screen.
constexpr qsizetype kLongestWholePath = 96;

bool StartsPathAfter(QChar before)
{
    static const QString openers = QStringLiteral("(['\"=\u2018\u201C\u00AB");
    return before.isSpace() || openers.contains(before);
}

// The sentence's punctuation after a path.
bool EndsSentence(QChar c)
{
    static const QString closers = QStringLiteral(".,;:!?)]}'\"\u2019\u201D\u00BB");
    return closers.contains(c);
}

QString Joined(const QString &path)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, path);
    QString joined;
    joined.reserve(path.size() * 2);
    for (qsizetype i = 0; i < path.size(); ++i) {
        breaks.setPosition(i);
        if (i > 0 && breaks.isAtBoundary())
            joined += kWordJoiner;
        joined += path.at(i);
    }
    return joined;
}

} // namespace

QString KeepPathsWhole(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const bool atWordStart = i == 0 || StartsPathAfter(text.at(i - 1));
        const bool path = atWordStart
                          && (text.at(i) == QLatin1Char('/')
                              || (text.at(i) == QLatin1Char('~') && i + 1 < text.size()
                                  && text.at(i + 1) == QLatin1Char('/')));
        if (!path) {
            kept += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        while (end > i + 1 && EndsSentence(text.at(end - 1)))
            --end;
        const QString word = text.mid(i, end - i);
        kept += word.size() <= kLongestWholePath ? Joined(word) : word;
        i = end;
    }
    return kept;
}

QString WithoutPathJoiners(QString text)
{
    return text.remove(kWordJoiner);
}
