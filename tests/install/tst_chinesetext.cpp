// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Chinese a teacher reads: the guide, the manual page as man and mandoc
// show it, and the program's words on the terminal. Chinese puts no space
// beside its full-width punctuation, and none between two of its characters:
// such a space in a rendered text is most often a line break of the source
// inside a paragraph, which Markdown and roff turn into a space.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kPatienceMs = 20000;

QString sourcePath(const char *relative)
{
    return QStringLiteral(KESTRAVO_SOURCE_DIR "/") + QLatin1String(relative);
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What a formatter writes for a terminal, without the backspaces of its bold
// and underlined letters (two before a wide character).
QString rendered(const QString &program, const QStringList &arguments)
{
    QProcess formatter;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    formatter.setProcessEnvironment(environment);
    formatter.start(program, arguments);
    if (!formatter.waitForFinished(kPatienceMs) || formatter.exitCode() != 0)
        return QString();
    return QString::fromUtf8(formatter.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("[^\\x08]\\x08+")));
}

// The texts of the translation file's <translation> elements, one a line.
QString translations(const QString &tsText)
{
    QStringList texts;
    const QRegularExpression element(QStringLiteral("<translation>([^<]*)</translation>"));
    for (const QRegularExpressionMatch &match : element.globalMatch(tsText))
        texts.append(match.captured(1));
    return texts.join(QLatin1Char('\n'));
}

// Each offending line, with its number, for the failure message.
QStringList linesMatching(const QString &text, const QRegularExpression &pattern)
{
    QStringList found;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (pattern.match(lines.at(i)).hasMatch())
            found.append(QStringLiteral("%1: %2").arg(i + 1).arg(lines.at(i)));
    }
    return found;
}

// Chinese characters and the full-width punctuation between them.
const QString kChinese = QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}\\x{201C}\\x{201D}]");
// Punctuation a space may not follow, and punctuation it may not precede.
const QString kOpening = QStringLiteral("[\\x{FF08}\\x{201C}\\x{300C}]"); // （ “ 「
// 、。，；：！？）”」
const QString kClosing =
    QStringLiteral("[\\x{3001}\\x{3002}\\x{FF0C}\\x{FF1B}\\x{FF1A}\\x{FF01}\\x{FF1F}\\x{FF09}\\x{201D}\\x{300D}]");

} // namespace

class ChineseTextTest : public QObject
{
    Q_OBJECT

private slots:
    void noSpaceBesidePunctuationOrBetweenCharacters_data();
    void noSpaceBesidePunctuationOrBetweenCharacters();
    void paragraphsOnOneSourceLine_data();
    void paragraphsOnOneSourceLine();
    void everyTerminalTextInChinese();
};

void ChineseTextTest::noSpaceBesidePunctuationOrBetweenCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("README.zh_CN.md") << readText(sourcePath("README.zh_CN.md"));
    QTest::newRow("kestravo.zh_CN.1 as man shows it")
        << rendered(QStringLiteral(MAN_COMMAND),
                    {QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"), sourcePath("data/kestravo.zh_CN.1")});
    QTest::newRow("kestravo.zh_CN.1 as mandoc shows it")
        << rendered(QStringLiteral(MANDOC), {QStringLiteral("-T"), QStringLiteral("utf8"), sourcePath("data/kestravo.zh_CN.1")});
    QTest::newRow("the terminal's Chinese") << translations(readText(sourcePath("translations/kestravo_zh_Hans.ts")));
}

void ChineseTextTest::noSpaceBesidePunctuationOrBetweenCharacters()
{
    QFETCH(QString, text);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), "no Chinese text to check");

    // One space: wider gaps are the columns of a table, and a Markdown
    // table's cells end in " |".
    const QRegularExpression afterPunctuation(QStringLiteral("(%1|%2) [^ |]").arg(kOpening, kClosing));
    const QRegularExpression beforePunctuation(QStringLiteral("[^ |] %1").arg(kClosing));
    const QRegularExpression betweenCharacters(QStringLiteral("%1 %1").arg(kChinese));
    QStringList found = linesMatching(text, afterPunctuation) + linesMatching(text, beforePunctuation)
                        + linesMatching(text, betweenCharacters);
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a space beside full-width punctuation or between two Chinese "
                                                        "characters:\n")
                                         + found.join(QLatin1Char('\n'))));
}

// A line break inside a paragraph of the sources, the cause of such spaces
// wherever the formatter does not break the line there itself.
void ChineseTextTest::paragraphsOnOneSourceLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textLine");     // a line of a paragraph or list item
    // A line that goes on the paragraph of a text line before it.
    QTest::addColumn<QString>("continuation");

    // Markdown: a line that starts no heading, table row, picture or
    // comment; it goes on unless it starts a list item. The comment at the
    // top is taken out first.
    QTest::newRow("README.zh_CN.md")
        << readText(sourcePath("README.zh_CN.md")).remove(QRegularExpression(QStringLiteral("<!--.*?-->\\n"),
                                                                            QRegularExpression::DotMatchesEverythingOption))
        << QStringLiteral("^\\s*(?![#|!<]|```)\\S") << QStringLiteral("^\\s*(?![#|!<]|[-*+] |\\d+\\. |```)\\S");
    // roff: a text line, which neither a request nor a macro starts. The
    // table's rows are lines of their own.
    QTest::newRow("kestravo.zh_CN.1")
        << readText(sourcePath("data/kestravo.zh_CN.1"))
               .remove(QRegularExpression(QStringLiteral("^\\.TS\\n.*?^\\.TE\\n"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::MultilineOption))
        << QStringLiteral("^[^.']") << QStringLiteral("^[^.']");
}

void ChineseTextTest::paragraphsOnOneSourceLine()
{
    QFETCH(QString, text);
    QFETCH(QString, textLine);
    QFETCH(QString, continuation);
    QVERIFY(!text.isEmpty());

    const QRegularExpression isText(textLine);
    const QRegularExpression goesOn(continuation);
    const QRegularExpression chinese(kChinese);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList found;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &before = lines.at(i - 1);
        const QString &line = lines.at(i);
        const bool inChinese = chinese.match(before).hasMatch() || chinese.match(line).hasMatch();
        if (inChinese && isText.match(before).hasMatch() && goesOn.match(line).hasMatch())
            found.append(QStringLiteral("%1: %2\n%3: %4").arg(i).arg(before).arg(i + 1).arg(line));
    }
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a Chinese paragraph broken over source lines:\n")
                                         + found.join(QLatin1Char('\n'))));
}

// Each translation is Chinese, not the English copied over: a translation
// that lupdate finds complete may still be one.
void ChineseTextTest::everyTerminalTextInChinese()
{
    const QStringList texts = translations(readText(sourcePath("translations/kestravo_zh_Hans.ts"))).split(QLatin1Char('\n'));
    QVERIFY(texts.size() > 1);
    const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    // A separator between values is full-width punctuation alone.
    const QRegularExpression punctuationOnly(QStringLiteral("^[\\x{3000}-\\x{303f}\\x{ff00}-\\x{ffef}]+$"));
    QStringList english;
    for (const QString &text : texts) {
        if (!chinese.match(text).hasMatch() && !punctuationOnly.match(text).hasMatch())
            english.append(text);
    }
    QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("translations without Chinese:\n") + english.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(ChineseTextTest)
#include "tst_chinesetext.moc"
