#include "ui/TextLimit.h"

namespace {

// UTF-16 length of the character that starts at index.
int charLengthAt(const QString &text, int index)
{
    if (index + 1 < text.size() && text.at(index).isHighSurrogate()
        && text.at(index + 1).isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

int CharCount(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); i += charLengthAt(text, i))
        ++count;
    return count;
}

QString CutToChars(const QString &text, int maxChars)
{
    int end = 0;
    for (int count = 0; end < text.size() && count < maxChars; ++count)
        end += charLengthAt(text, end);
    return text.left(end);
}
