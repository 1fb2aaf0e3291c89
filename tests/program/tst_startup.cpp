// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"
#include "ProgramUnderTest.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>


namespace {

// Runs the built program as a child process under chosen arguments and environments and checks its
// exit code, its standard output and its standard error. The data-driven cases cover answers given
// without a display: options, help, version, and display and platform failures, in English and in
// Chinese. Those rows share addAnswerColumns() for their table and expectAnswer() for the check.
// Other cases let the program run headless until a signal, fall back through a platform list to a
// virtual X display, and meet a socket that drops every Wayland connection. The helpers in the
// anonymous namespace build environments, find a free display number and read /proc to see when
// signal handlers are in place, and kPatienceMs bounds every wait for the child.
constexpr int kPatienceMs = 20000;


// The environment of an English terminal without any display, plus
// `settings` ("NAME=value", or "NAME" for a variable that is not set).
QProcessEnvironment environmentWith(const QStringList &settings)
{
    // Starts from the test runner's own environment, so PATH, HOME and the like reach the program,
    // and then strips what would choose a display or a language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These cover X11, Wayland by path and by handed socket, Qt's platform choice and the session
    // type, and the three locale variables that outrank LANG for messages. After this, only LANG
    // picks the language unless a setting adds one of them back.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    // C.UTF-8 gives English messages by default and UTF-8 bytes, so the Chinese rows decode
    // properly.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Settings are applied in order after the defaults, so a later one wins. {"LANG=en_US.UTF-8",
    // "LANGUAGE=zh_CN:en"} replaces LANG and adds LANGUAGE back.
    for (const QString &setting : settings) {
        // The split is at the first '=' only: section 0 is the name and section 1 onward is the
        // whole rest. "QT_QPA_PLATFORM= offscreen" keeps the leading space in its value, and
        // "DISPLAY=" sets DISPLAY to an empty string rather than removing it.
        if (setting.contains(QLatin1Char('=')))
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        else
            environment.remove(setting); // "NAME": not set at all
    }
    return environment;
}

// A display number with no server behind it.
QString unusedDisplay()
{
    // Counts up until neither the socket nor the lock file for the number exists. There is no
    // upper bound, so the loop ends only at a free number. If X737 is taken and 738 is free, it
    // returns ":738".
    for (int number = 737;; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

// Whether the process catches `signal`: its handler is in place once the
// bit shows in the SigCgt mask of /proc/PID/status.
bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that has gone, or a file that cannot be read, counts as not catching, so a
    // waitUntil() poll keeps trying until its patience runs out.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // mid(7) skips the seven characters of "SigCgt:", and the rest is a hexadecimal mask where
        // bit n-1 stands for signal n. For SIGTERM (15) the bit tested is 14, value 0x4000; for
        // SIGINT (2) it is bit 1, value 0x2.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    // A status without a SigCgt line also counts as not catching.
    return false;
}

// Polls `condition` for at most kPatienceMs, passing 20 as waitFor's last argument, and returns
// waitFor's verdict.
bool waitUntil(const std::function<bool()> &condition)
{
    return waitFor(condition, kPatienceMs, 20);
}

// Stands in for a Wayland compositor where the program only connects: it
// listens at a path, or hands the program one end of a connection through
// WAYLAND_SOCKET, and drops every connection it gets without a word. Qt's
// Wayland client, once the program lets it run, finds its connection broken
// and ends the program.
class DroppingCompositor
{
public:
    // Starts owning no descriptor: both are -1 until listen() or handOver() sets one.
    DroppingCompositor() = default;
    // Copying is deleted because the object owns descriptors that its destructor closes; a copy
    // would close them twice.
    DroppingCompositor(const DroppingCompositor &) = delete;
    DroppingCompositor &operator=(const DroppingCompositor &) = delete;
    // Closes whichever descriptors are still open. This also covers a handed end that
    // forgetHandedEnd() never closed because a QVERIFY returned early.
    ~DroppingCompositor()
    {
        for (const int descriptor : {m_listening, m_handed})
            if (descriptor >= 0)
                ::close(descriptor);
    }

    // Binds a Unix stream socket at `path` and listens with a backlog of 8. It returns false if
    // the path is too long or if socket, bind or listen fails. The socket is non-blocking so that
    // dropConnections() returns once the queue is empty instead of waiting.
    bool listen(const QString &path)
    {
        // encodeName gives the path as the bytes the file system uses.
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed, so copying fewer bytes than sun_path holds leaves a terminating
        // NUL. The `>=` also refuses a path that would fill sun_path exactly and leave no room for
        // it.
        if (std::size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // SOCK_CLOEXEC keeps the program from inheriting the listening socket itself; it must
        // reach it only by connecting to the path.
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // bind fails if something already exists at the path, which is why each row gives a fresh
        // temporary folder.
        return m_listening >= 0
               && ::bind(m_listening, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
               && ::listen(m_listening, 8) == 0;
    }

    // The descriptor of the program's end, inherited by the program; the
    // compositor's end is closed at once.
    int handOver()
    {
        // No SOCK_CLOEXEC flag is given, so both ends would stay open across exec; the program
        // inherits pair[1] under its number.
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            return -1;
        ::close(pair[0]);
        // Kept so that forgetHandedEnd() or the destructor closes the test's own copy.
        m_handed = pair[1];
        return m_handed;
    }

    // After the program has started, the handed end is only the program's.
    void forgetHandedEnd()
    {
        // Calling this again does nothing more, because m_handed is then -1.
        if (m_handed >= 0)
            ::close(m_handed);
        m_handed = -1;
    }

    // Accepts and closes whatever connections wait; how many so far.
    int dropConnections()
    {
        // Drains every connection waiting in the backlog. Without a listening socket (the handed
        // case) it returns the count, which stays 0. accept4 on the non-blocking socket fails once
        // the queue is empty, and any failure ends the loop.
        while (m_listening >= 0) {
            const int connection = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                break;
            ::close(connection);
            // The count is cumulative across calls, so the last call reports every connection
            // dropped during the test.
            ++m_connections;
        }
        return m_connections;
    }

private:
    // Set only by listen().
    int m_listening = -1;
    // Set only by handOver().
    int m_handed = -1;
    // Connections accepted and closed so far.
    int m_connections = 0;
};

// Qt's options as the program takes them, with the names of their values.
struct QtOption
{
    // One spelling, or several separated by ", ". qtOptionsPattern() prints them as they stand,
    // and answersWithoutDisplay_data() splits them into single options.
    const char *names;
    const char *value;        // null for a flag
    const char *chineseValue; // the same in Chinese
};
// The order is the order --help-all must print them in. Each entry with a value name expects an
// argument after every one of its spellings.
const QtOption kQtOptions[] = {
    {"-platform", "name", "名称"},
    {"-platformpluginpath", "folder", "文件夹"},
    {"-platformtheme", "name", "名称"},
    {"-plugin", "name", "名称"},
    {"-display", "display", "X 显示"},
    {"-qwindowgeometry, -geometry", "WxH+X+Y", "宽×高+X+Y"},
    {"-qwindowtitle, -title", "title", "标题"},
    {"-qwindowicon, -icon", "file", "文件"},
    {"-name", "name", "名称"},
    {"-session", "id", "编号"},
    {"-style", "name", "名称"},
    {"-stylesheet", "file", "文件"},
    {"-qmljsdebugger", "settings", "设置"},
    {"-reverse", nullptr, nullptr},
    {"-widgetcount", nullptr, nullptr},
    {"-nograb", nullptr, nullptr},
    {"-dograb", nullptr, nullptr},
    {"-sync", nullptr, nullptr},
};

// The list --help-all ends with: each of Qt's options on a line of its own,
// in the order above, with its value's name and a description, in English
// or (with some Chinese characters in each) in Chinese. A description may
// begin on the next line and go on over more, indented alike.
QString qtOptionsPattern(bool chinese)
{
    // A Chinese description must contain at least one Han character anywhere on its line. An
    // English one must begin with a lowercase letter.
    const QString description = chinese ? QStringLiteral("[^\n]*\\p{Han}[^\n]*") : QStringLiteral("[a-z][^\n]*");
    // The heading that follows the blank line ending the program's own help.
    QString pattern = chinese ? QStringLiteral("Qt 的选项：\n") : QStringLiteral("Qt's options:\n");
    for (const QtOption &option : kQtOptions) {
        // Each entry line begins with two spaces and its names, escaped because none may act as
        // regular-expression syntax.
        pattern += QStringLiteral("  ") + QRegularExpression::escape(QString::fromUtf8(option.names));
        // Adds the value name in angle brackets, escaped for its '+', '×' and spaces: "  -display
        // <display>" in English, "  -display <X 显示>" in Chinese.
        if (option.value)
            pattern += QStringLiteral(" <%1>").arg(QRegularExpression::escape(
                QString::fromUtf8(chinese ? option.chineseValue : option.value)));
        // The description follows either two or more spaces on the same line, or a new line
        // indented by at least 20 spaces. Continuation lines have the same indent and begin with a
        // non-space. Every entry ends with a newline, and expectAnswer() anchors the pattern, so
        // stdout must end right after the last option.
        pattern += QStringLiteral("(  +|\n {20,})") + description + QStringLiteral("(\n {20,}[^ \n][^\n]*)*\n");
    }
    return pattern;
}

} // namespace

// QTest runs the private slots in declaration order, and each *_data slot fills the table of the
// test of the same name.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void runsAndEndsOnSignal_data();
    void runsAndEndsOnSignal();
    void platformListFallsBackToX11();
    void leavesReachableCompositorToQt_data();
    void leavesReachableCompositorToQt();

private:
    // The columns of a table of answers, which expectAnswer() checks.
    static void addAnswerColumns();
    // Must be called from a test whose data function called addAnswerColumns(), since it fetches
    // exactly those five columns.
    void expectAnswer();

    // A runtime folder where no compositor has its socket.
    QTemporaryDir m_emptyRuntime;
    // Files the cases read: a screen for the headless platform.
    QTemporaryDir m_files;
};

// Runs once before every other test. The two temporary folders already exist from construction;
// this checks them, writes the screen file that the offscreen:configfile row reads, and checks
// that the program is built.
void StartupTest::initTestCase()
{
    QVERIFY(m_emptyRuntime.isValid());
    QVERIFY(m_files.isValid());
    QFile screens(m_files.filePath(QStringLiteral("screens.json")));
    QVERIFY(screens.open(QIODevice::WriteOnly));
    // The two raw literals join into one JSON text describing a single 1024×768 screen at 96 dpi.
    screens.write(R"({"screens": [{"name": "Board", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // If this fails, QTest skips the remaining tests, so a missing build gives one clear message
    // instead of every row failing on its own.
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
}

void StartupTest::answersWithoutDisplay_data()
{
    addAnswerColumns();

    // The first line, any lines, a line mentioning --version, then any lines. Since '.' does not
    // match a newline, each (.*\n) is exactly one line.
    const QString usage = QStringLiteral("Usage: kestravo \\[options\\]\n(.*\n)*.*--version.*\n(.*\n)*");
    // KESTRAVO_VERSION comes from the build, and it is escaped because a version such as 1.2.3
    // contains dots.
    const QString version = QStringLiteral("kestravo %1\n").arg(QRegularExpression::escape(QStringLiteral(KESTRAVO_VERSION)));
    const QString tryHelp = QStringLiteral("Try 'kestravo --help' for more information.\n");
    // Looked up once and used by every row below that needs a display with no server.
    const QString display = unusedDisplay();

    // Columns: arguments, environment settings, exit code, stdout pattern, stderr pattern. An
    // empty pattern, once anchored, matches only empty output.
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringList{} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringList{} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringList{} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << QStringList{} << 0 << version << QString();
    // Qt's platform options are taken, not refused.
    QTest::newRow("Qt options, then --version")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-style"),
                       QStringLiteral("fusion"), QStringLiteral("-reverse"), QStringLiteral("--version")}
        << QStringList{} << 0 << version << QString();
    // Every one of Qt's options that --help-all lists is taken.
    QStringList allQtOptions;
    // Builds "-platform value -platformpluginpath value … -qwindowgeometry value -geometry value …
    // -reverse -widgetcount …", giving each spelling of an option its own value.
    for (const QtOption &option : kQtOptions) {
        for (const QString &name : QString::fromUtf8(option.names).split(QStringLiteral(", "))) {
            allQtOptions << name;
            if (option.value)
                allQtOptions << QStringLiteral("value");
        }
    }
    // --version comes last, so the version line, and not an error with exit 2, shows that every
    // one of Qt's options and its value was taken.
    QTest::newRow("all of Qt's options, then --version")
        << (allQtOptions << QStringLiteral("--version")) << QStringList{} << 0 << version << QString();
    // The program's own help, a blank line, then Qt's list, which must end stdout.
    QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << QStringList{} << 0
                                << QStringLiteral("Usage: kestravo \\[options\\]\n(.*\n)*.*--version.*\n(.*\n)*\n")
                                       + qtOptionsPattern(false)
                                << QString();
    // Refused options are named as typed, dashes and all.
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--frobnicate")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: unknown option '--frobnicate'\n") + tryHelp;
    // The "=1" is cut off, and only the option's name is quoted.
    QTest::newRow("unknown long option with a value")
        << QStringList{QStringLiteral("--frobnicate=1")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: unknown option '--frobnicate'\n") + tryHelp;
    QTest::newRow("unknown short option")
        << QStringList{QStringLiteral("-x")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: unknown option '-x'\n") + tryHelp;
    // The whole command line is judged before anything is printed: --help comes first, yet nothing
    // reaches stdout and the exit code is 2.
    QTest::newRow("unknown option after --help")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--frobnicate")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: unknown option '--frobnicate'\n") + tryHelp;
    // Only the first refused option is named.
    QTest::newRow("two unknown options")
        << QStringList{QStringLiteral("-x"), QStringLiteral("--frobnicate")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: unknown option '-x'\n") + tryHelp;
    // A missing value is refused even after --version, which would otherwise have printed and
    // exited with 0.
    QTest::newRow("-platform without its value")
        << QStringList{QStringLiteral("--version"), QStringLiteral("-platform")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: the option '-platform' needs a value\n") + tryHelp;
    QTest::newRow("--display without its value")
        << QStringList{QStringLiteral("--display")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: the option '--display' needs a value\n") + tryHelp;
    QTest::newRow("a value for --version")
        << QStringList{QStringLiteral("--version=2")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: the option '--version' takes no value\n") + tryHelp;
    // The first fault wins: -reverse=yes is named, and -sync after it is never judged.
    QTest::newRow("a value for -reverse, then a flag")
        << QStringList{QStringLiteral("-reverse=yes"), QStringLiteral("-sync")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: the option '-reverse' takes no value\n") + tryHelp;
    // The flag is blamed, not an option before it that rightly has a value.
    QTest::newRow("-platform=offscreen, then a value for --projector")
        << QStringList{QStringLiteral("-platform=offscreen"), QStringLiteral("--projector=1")} << QStringList{} << 2
        << QString() << QStringLiteral("kestravo: the option '--projector' takes no value\n") + tryHelp;
    // "-sync=x" is consumed as -title's value and is not judged as an option, so the first refused
    // one is -reverse=yes.
    QTest::newRow("-title with a value like a flag's, then a value for -reverse")
        << QStringList{QStringLiteral("-title"), QStringLiteral("-sync=x"), QStringLiteral("-reverse=yes")}
        << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: the option '-reverse' takes no value\n") + tryHelp;
    QTest::newRow("argument") << QStringList{QStringLiteral("orbits.png")} << QStringList{} << 2 << QString()
                              << QStringLiteral("kestravo: unexpected argument 'orbits.png'\n") + tryHelp;
    // The empty settings leave DISPLAY removed by environmentWith(). Start failures exit with 1
    // and print one line. The parentheses are escaped because this is a pattern.
    QTest::newRow("no display named")
        << QStringList{} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: no display found \\(DISPLAY is not set\\); start Kestravo from the desktop's "
                          "menu\n");
    // The projector mode needs a display like any start.
    QTest::newRow("--projector, no display named")
        << QStringList{QStringLiteral("--projector")} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: no display found \\(DISPLAY is not set\\); start Kestravo from the desktop's "
                          "menu\n");
    // DISPLAY is set to a number with no server behind it.
    QTest::newRow("DISPLAY without a server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + display} << 1 << QString()
        << QStringLiteral("kestravo: cannot open display %1 \\(no X server answers there, or this user may not use it\\)\n")
               .arg(display);
    // ".*" leaves the reason unchecked here; only the display named is checked.
    QTest::newRow("-display without a server")
        << QStringList{QStringLiteral("-display"), display} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: cannot open display %1 .*\n").arg(display);
    QTest::newRow("QT_QPA_PLATFORM=xcb, DISPLAY without a server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + display, QStringLiteral("QT_QPA_PLATFORM=xcb")}
        << 1 << QString() << QStringLiteral("kestravo: cannot open display %1 .*\n").arg(display);

    // A platform that cannot start: one line, not Qt's abort. The installed
    // ones are named, among them those of the packages the program needs.
    const auto unknownPlatform = [](const QString &name) {
        // The installed plugins are listed as comma-separated lowercase names, and the pattern
        // requires offscreen to come somewhere before xcb.
        return QStringLiteral("kestravo: unknown window system platform '%1' \\(installed: "
                              "([a-z0-9-]+, )*offscreen, ([a-z0-9-]+, )*xcb(, [a-z0-9-]+)*\\)\n")
            .arg(QRegularExpression::escape(name));
    };
    const QString unknown = unknownPlatform(QStringLiteral("foo"));
    QTest::newRow("-platform foo") << QStringList{QStringLiteral("-platform"), QStringLiteral("foo")} << QStringList{}
                                   << 1 << QString() << unknown;
    QTest::newRow("QT_QPA_PLATFORM=foo") << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=foo")} << 1
                                         << QString() << unknown;
    // Appended after the closing parenthesis of both Wayland failures that name no list.
    const QString outside = QStringLiteral("; outside a Wayland desktop use -platform xcb\n");
    // The runtime folder is the empty temporary one, and WAYLAND_DISPLAY was removed, so the
    // default socket wayland-0 in that folder does not exist.
    QTest::newRow("QT_QPA_PLATFORM=wayland without a compositor")
        << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()}
        << 1 << QString()
        << QStringLiteral("kestravo: cannot connect to a Wayland compositor at %1 \\(none runs there, or this user "
                          "may not use it\\)")
                   .arg(QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0"))))
               + outside;
    // A bare name removes the variable, so there is no runtime folder to look in at all.
    QTest::newRow("-platform wayland-egl without a runtime folder")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland-egl")}
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR")} << 1 << QString()
        << QStringLiteral("kestravo: cannot connect to a Wayland compositor \\(XDG_RUNTIME_DIR is not set\\)") + outside;
    // Options after the colon belong to the plugin: the name before it is judged.
    QTest::newRow("-platform wayland:option without a compositor")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland:option=value")}
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()} << 1 << QString()
        << QStringLiteral("kestravo: cannot connect to a Wayland compositor at %1 .*\n")
               .arg(QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0"))));
    // Qt takes the name as written, spaces and all, and finds no plugin for
    // " offscreen" or for a list that names none.
    QTest::newRow("QT_QPA_PLATFORM=' offscreen'")
        << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM= offscreen")} << 1 << QString()
        << unknownPlatform(QStringLiteral(" offscreen"));
    // A list whose only entries are empty counts as one unknown name, ';', not as a list.
    QTest::newRow("-platform ';'") << QStringList{QStringLiteral("-platform"), QStringLiteral(";")} << QStringList{}
                                   << 1 << QString() << unknownPlatform(QStringLiteral(";"));

    // A list that Qt would try to its end: one line naming every entry and
    // what stands in its way.
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb without a compositor or a display")
        << QStringList{}
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"),
                       QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()}
        << 1 << QString()
        << QStringLiteral("kestravo: none of the window system platforms 'wayland;xcb' can start \\(wayland: no Wayland "
                          "compositor answers at %1; xcb: DISPLAY is not set\\)\n")
               .arg(QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0"))));
    // The details name each entry lowercased and without its options ("XCB:option=value" becomes
    // "xcb"), and they skip the empty entry between ";;". The quoted list keeps the text exactly
    // as typed.
    QTest::newRow("-platform list with options, -display without a server, no runtime folder")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("XCB:option=value;foo;;wayland-egl:option"),
                       QStringLiteral("-display"), display}
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR")} << 1 << QString()
        << QStringLiteral("kestravo: none of the window system platforms 'XCB:option=value;foo;;wayland-egl:option' "
                          "can start \\(xcb: cannot open display %1; foo: not installed; wayland-egl: "
                          "XDG_RUNTIME_DIR is not set\\)\n")
               .arg(display);
    // -platform wins over QT_QPA_PLATFORM; otherwise offscreen would start and the program would
    // never end by itself.
    QTest::newRow("-platform over QT_QPA_PLATFORM, list of unknown ones")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("foo;bar")}
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << 1 << QString()
        << QStringLiteral("kestravo: none of the window system platforms 'foo;bar' can start \\(foo: not installed; "
                          "bar: not installed\\)\n");
}

void StartupTest::answersWithoutDisplay()
{
    expectAnswer();
}

// Runs the program with the row's arguments and environment and compares
// its exit code and both outputs.
void StartupTest::addAnswerColumns()
{
    QTest::addColumn<QStringList>("arguments");
    // Each entry is "NAME=value", or a bare "NAME" to remove the variable; environmentWith()
    // applies them.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // pattern the whole of stdout must match
    QTest::addColumn<QString>("errors"); // pattern the whole of stderr must match
}

void StartupTest::expectAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess program;
    program.setProcessEnvironment(environmentWith(environment));
    program.start(programPath(), arguments);
    // Fails only if the program could not be started at all, and shows why.
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    // Every row expects the program to end by itself; killing it on timeout keeps a hung child
    // from outliving the test, and the second wait reaps it.
    if (!program.waitForFinished(kPatienceMs)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end by itself");
    }
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // NormalExit rules out an end by signal, such as an abort inside Qt.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The anchored pattern must match the whole of stdout, so one extra line fails the row; the
    // message shows what was printed.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(out).hasMatch(),
             qPrintable(QStringLiteral("stdout:\n%1").arg(out)));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(errors)).match(err).hasMatch(),
             qPrintable(QStringLiteral("stderr:\n%1").arg(err)));
    // Checked after both outputs, so a wrong answer is reported along with its text.
    QCOMPARE(program.exitCode(), exitCode);
    // What it prints fits a terminal of 80 columns, where a Chinese character
    // or full-width mark takes two.
    const QRegularExpression wide(QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    // Each stdout line must take at most 79 columns. A line of 30 Han characters and 10 ASCII ones
    // counts 40 + 30 = 70.
    for (const QString &line : out.split(QLatin1Char('\n')))
        QVERIFY2(line.size() + line.count(wide) < 80, qPrintable(QStringLiteral("wider than 80 columns:\n") + line));
}

// The help, the version line and the start-up messages follow the user's
// language: Chinese for a Simplified Chinese locale, English for any other.
// Each case runs the same arguments under several settings.
void StartupTest::speaksTheUsersLanguage_data()
{
    addAnswerColumns();

    const QString display = unusedDisplay();
    // One entry per setting: a row name, the settings applied over English defaults, and whether
    // Chinese is expected. LANGUAGE outranks LANG and LC_ALL outranks LANG, so those two entries
    // test that the stronger variable decides.
    const struct
    {
        const char *name;
        QStringList settings;
        bool chinese;
    } languages[] = {
        {"zh_CN", {QStringLiteral("LANG=zh_CN.UTF-8")}, true},
        {"zh_SG", {QStringLiteral("LANG=zh_SG.UTF-8")}, true},
        {"zh", {QStringLiteral("LANG=zh")}, true},
        {"LC_MESSAGES=zh_CN", {QStringLiteral("LC_MESSAGES=zh_CN.UTF-8")}, true},
        {"LANGUAGE=zh_CN:en", {QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=zh_CN:en")}, true},
        {"C", {QStringLiteral("LANG=C.UTF-8")}, false},
        {"en_US", {QStringLiteral("LANG=en_US.UTF-8")}, false},
        {"zh_TW (Traditional)", {QStringLiteral("LANG=zh_TW.UTF-8")}, false},
        {"LC_ALL=C over LANG=zh_CN", {QStringLiteral("LANG=zh_CN.UTF-8"), QStringLiteral("LC_ALL=C.UTF-8")}, false},
    };
    // Every language gets the same set of rows, titled "what, language name".
    for (const auto &language : languages) {
        // Returns a pointer because a lambda's deduced return type would drop the reference
        // newRow() returns; the rows are filled through *row(...).
        const auto row = [&](const char *what) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(language.name))));
        };
        const bool chinese = language.chinese;
        // The Chinese texts use full-width marks and no pattern syntax, so they need no escaping.
        const QString tryHelp = chinese ? QStringLiteral("运行“kestravo --help”可以查看用法。\n")
                                        : QStringLiteral("Try 'kestravo --help' for more information.\n");
        // The help's lines are the program's own words, not those Qt's parser brings.
        const QString optionsHelp =
            chinese ? QStringLiteral("用法：kestravo \\[选项\\]\n"
                                     "课堂上演示太阳系行星运动的程序。\n\n"
                                     "选项：\n"
                                     "  -h, --help +显示这段帮助。\n"
                                     "  --help-all +显示这段帮助和 Qt 的选项。\n"
                                     "(  .*\n)*"
                                     "  -v, --version +显示版本号。\n"
                                     "(  .*\n)*\n")
                    : QStringLiteral("Usage: kestravo \\[options\\]\n"
                                     "The solar system as a moving picture, for the classroom.\n\n"
                                     "Options:\n"
                                     "  -h, --help +Print this help.\n"
                                     "  --help-all +Print this help and Qt's options.\n"
                                     "(  .*\n)*"
                                     "  -v, --version +Print the version.\n"
                                     "(  .*\n)*\n");
        *row("--help") << QStringList{QStringLiteral("--help")} << language.settings << 0
                       << optionsHelp
                              + (chinese ? QStringLiteral("也可以使用 Qt 自己的选项，例如 -platform 名称；--help-all "
                                                          "会列出这些选项，\n手册页 kestravo\\(1\\) 有详细说明。\n")
                                         : QStringLiteral("Qt's own options, such as -platform NAME, are accepted too; "
                                                          "--help-all lists\nthem, and the manual page kestravo\\(1\\) "
                                                          "tells more.\n"))
                       << QString();
        *row("--help-all") << QStringList{QStringLiteral("--help-all")} << language.settings << 0
                           << optionsHelp + qtOptionsPattern(chinese) << QString();
        *row("--version") << QStringList{QStringLiteral("--version")} << language.settings << 0
                          << (chinese ? QStringLiteral("kestravo 版本 %1\n") : QStringLiteral("kestravo %1\n"))
                                 .arg(QRegularExpression::escape(QStringLiteral(KESTRAVO_VERSION)))
                          << QString();
        *row("unknown option") << QStringList{QStringLiteral("--frobnicate")} << language.settings << 2 << QString()
                               << (chinese ? QStringLiteral("kestravo: 没有“--frobnicate”这个选项。\n")
                                           : QStringLiteral("kestravo: unknown option '--frobnicate'\n"))
                                      + tryHelp;
        *row("missing value") << QStringList{QStringLiteral("-display")} << language.settings << 2 << QString()
                              << (chinese ? QStringLiteral("kestravo: 选项“-display”后面要写一个值。\n")
                                          : QStringLiteral("kestravo: the option '-display' needs a value\n"))
                                     + tryHelp;
        *row("value of a flag") << QStringList{QStringLiteral("--help=all")} << language.settings << 2 << QString()
                                << (chinese ? QStringLiteral("kestravo: 选项“--help”后面不能带值。\n")
                                            : QStringLiteral("kestravo: the option '--help' takes no value\n"))
                                       + tryHelp;
        *row("value of a flag after an option's value")
            << QStringList{QStringLiteral("-platform=offscreen"), QStringLiteral("--projector=1")} << language.settings
            << 2 << QString()
            << (chinese ? QStringLiteral("kestravo: 选项“--projector”后面不能带值。\n")
                        : QStringLiteral("kestravo: the option '--projector' takes no value\n"))
                   + tryHelp;
        *row("argument") << QStringList{QStringLiteral("orbits.png")} << language.settings << 2 << QString()
                         << (chinese ? QStringLiteral("kestravo: 不接受参数“orbits.png”。\n")
                                     : QStringLiteral("kestravo: unexpected argument 'orbits.png'\n"))
                                + tryHelp;
        *row("no display named") << QStringList{} << language.settings << 1 << QString()
                                 << (chinese ? QStringLiteral("kestravo: 找不到可以显示窗口的桌面（没有设置 DISPLAY）；"
                                                              "请从桌面的应用程序菜单启动 Kestravo。\n")
                                             : QStringLiteral("kestravo: no display found \\(DISPLAY is not set\\); "
                                                              "start Kestravo from the desktop's menu\n"));
        *row("display without a server")
            << QStringList{QStringLiteral("-display"), display} << language.settings << 1 << QString()
            << (chinese ? QStringLiteral("kestravo: 无法打开 X 显示 %1（那里没有 X 服务器，或者当前用户没有使用权限）。\n")
                        : QStringLiteral("kestravo: cannot open display %1 \\(no X server answers there, or "
                                         "this user may not use it\\)\n"))
                   .arg(display);
        *row("platform list, no compositor, no display")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland;xcb")}
            << language.settings + QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()} << 1
            << QString()
            << (language.chinese ? QStringLiteral("kestravo: “wayland;xcb”里的窗口系统平台都无法启动"
                                                  "（wayland：%1 没有 Wayland 合成器在运行；xcb：没有设置 DISPLAY）。\n")
                                 : QStringLiteral("kestravo: none of the window system platforms 'wayland;xcb' can "
                                                  "start \\(wayland: no Wayland compositor answers at %1; xcb: "
                                                  "DISPLAY is not set\\)\n"))
                   .arg(QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0"))));
        *row("platform list, display without a server, not installed, no runtime folder")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb;foo;wayland"), QStringLiteral("-display"),
                           display}
            << language.settings + QStringList{QStringLiteral("XDG_RUNTIME_DIR")} << 1 << QString()
            << (language.chinese ? QStringLiteral("kestravo: “xcb;foo;wayland”里的窗口系统平台都无法启动"
                                                  "（xcb：无法打开 X 显示 %1；foo：没有安装；wayland：没有设置 XDG_RUNTIME_DIR）。\n")
                                 : QStringLiteral("kestravo: none of the window system platforms 'xcb;foo;wayland' "
                                                  "can start \\(xcb: cannot open display %1; foo: not installed; "
                                                  "wayland: XDG_RUNTIME_DIR is not set\\)\n"))
                   .arg(display);
        *row("unknown platform") << QStringList{QStringLiteral("-platform"), QStringLiteral("foo")} << language.settings
                                 << 1 << QString()
                                 << (chinese ? QStringLiteral("kestravo: 没有“foo”这个窗口系统平台（已安装的有："
                                                              "[^\n]*xcb[^\n]*）。\n")
                                             : QStringLiteral("kestravo: unknown window system platform 'foo' "
                                                              "\\(installed: [^\n]*xcb[^\n]*\\)\n"));
        // Two values each: the socket or the variable, and the option to use instead.
        const QString socket = QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0")));
        *row("Wayland without a compositor")
            << QStringList{} << (QStringList(language.settings) << QStringLiteral("QT_QPA_PLATFORM=wayland")
                                 << QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path())
            << 1 << QString()
            << (chinese ? QStringLiteral("kestravo: 无法连接 Wayland 合成器 %1（那里没有合成器在运行，或者当前用户"
                                         "没有使用权限）；不在 Wayland 桌面上时，请加上 -platform xcb 启动。\n")
                        : QStringLiteral("kestravo: cannot connect to a Wayland compositor at %1 \\(none runs there, or "
                                         "this user may not use it\\); outside a Wayland desktop use -platform xcb\n"))
                   .arg(socket);
        *row("Wayland without a runtime folder")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland")}
            << (QStringList(language.settings) << QStringLiteral("XDG_RUNTIME_DIR")) << 1 << QString()
            << (chinese ? QStringLiteral("kestravo: 无法连接 Wayland 合成器（没有设置 XDG_RUNTIME_DIR）；"
                                         "不在 Wayland 桌面上时，请加上 -platform xcb 启动。\n")
                        : QStringLiteral("kestravo: cannot connect to a Wayland compositor \\(XDG_RUNTIME_DIR is not "
                                         "set\\); outside a Wayland desktop use -platform xcb\n"));
    }
}

void StartupTest::speaksTheUsersLanguage()
{
    expectAnswer();
}

// Each row runs the program headless, sends it `signal` once it is ready, and expects exit code 0
// with stderr exactly `errors`.
void StartupTest::runsAndEndsOnSignal_data()
{
    QTest::addColumn<QStringList>("arguments");
    // When true, the program sees only a fontconfig setup with one Latin family.
    QTest::addColumn<bool>("latinFontsOnly");
    QTest::addColumn<QString>("language"); // the value of LANG
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("errors");

    // Expected on stderr while the program keeps running and still exits with 0.
    const QString noFont = QStringLiteral("kestravo: no installed font can show the Chinese captions; "
                                          "install the package fonts-noto-cjk\n");
    const QStringList offscreen{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    const QString english = QStringLiteral("C.UTF-8");
    const QString chinese = QStringLiteral("zh_CN.UTF-8");
    // Signals are stored as int, the type of the column.
    QTest::newRow("-platform offscreen, SIGTERM") << offscreen << false << english << int(SIGTERM) << QString();
    QTest::newRow("-platform offscreen, SIGINT") << offscreen << false << english << int(SIGINT) << QString();
    // Options after the colon are the plugin's: here the screen it makes.
    QTest::newRow("-platform offscreen:configfile=..., SIGTERM")
        << QStringList{QStringLiteral("-platform"),
                       QStringLiteral("offscreen:configfile=") + m_files.filePath(QStringLiteral("screens.json"))}
        << false << english << int(SIGTERM) << QString();
    // With fonts available, a Chinese locale prints nothing on stderr.
    QTest::newRow("-platform offscreen, Chinese locale") << offscreen << false << chinese << int(SIGTERM) << QString();
    QTest::newRow("no Chinese font") << offscreen << true << english << int(SIGTERM) << noFont;
    QTest::newRow("no Chinese font, Chinese locale")
        << offscreen << true << chinese << int(SIGTERM)
        << QStringLiteral("kestravo: 没有能显示中文按钮文字的字体；请安装软件包 fonts-noto-cjk。\n");
}

// Started with Qt's own -platform option and no display, the program runs
// (with a word on stderr when the captions have no font) until a signal ends it with 0.
void StartupTest::runsAndEndsOnSignal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, latinFontsOnly);
    QFETCH(QString, language);
    QFETCH(int, signal);
    QFETCH(QString, errors);

    // A fresh folder per row holds the runtime folder, the caches and the font configuration, so
    // nothing is read from or written to the user's own.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QStringList settings{QStringLiteral("XDG_RUNTIME_DIR=") + work.path(),
                         QStringLiteral("XDG_CACHE_HOME=") + work.filePath(QStringLiteral("cache")),
                         QStringLiteral("LANG=") + language};
    if (latinFontsOnly) {
        // A font configuration that knows one Latin family and nothing else.
        const QString latin = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        // Fails the row with the package's name, rather than with a misleading font message from
        // the program.
        QVERIFY2(QFileInfo(latin).isDir(), "the package fonts-dejavu-core provides the Latin fonts of this test");
        QFile config(work.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // A fontconfig file naming one font directory and a cache directory inside the work
        // folder; FONTCONFIG_FILE points the program's fontconfig at it.
        config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                    "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                         .arg(latin, work.filePath(QStringLiteral("fontconfig")))
                         .toUtf8());
        // Closed, and so flushed, before the program is started and reads it.
        config.close();
        settings << QStringLiteral("FONTCONFIG_FILE=") + config.fileName();
    }

    QProcess program;
    program.setProcessEnvironment(environmentWith(settings));
    program.start(programPath(), arguments);
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const qint64 pid = program.processId();
    // Waits until the handlers for SIGTERM and for the row's signal are in place. Sent any
    // earlier, either signal would take its default action and end the program by signal, not with
    // exit code 0.
    const bool ready = waitUntil([&] {
        return program.state() == QProcess::Running && catchesSignal(pid, SIGTERM) && catchesSignal(pid, signal);
    });
    // On timeout, the stderr gathered so far shows why the program never came up.
    if (!ready) {
        program.kill();
        program.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the program did not come up; stderr:\n%1")
                             .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
    }
    // ::kill is used because it can send SIGINT as well; QProcess::terminate() only sends SIGTERM.
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    if (!program.waitForFinished(kPatienceMs)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program is still running after the signal");
    }
    // A normal exit with 0 shows that the handler turned the signal into an orderly end.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The headless platform plugin says once that it cannot pass size hints
    // on; that line is Qt's, not the program's.
    QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // remove() drops every occurrence of that line.
    err.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    // Compared exactly, not as a pattern, so in most rows stderr must be empty.
    QCOMPARE(err, errors);
}

// A list of platforms is Qt's to try in turn: with no Wayland compositor but
// an X display, "wayland;xcb" opens the window on X11.
void StartupTest::platformListFallsBackToX11()
{
    // A 1024×768 virtual X display; if it cannot start, the row fails with the error it reports.
    VirtualDesktop desktop;
    QString error;
    QVERIFY2(desktop.start(QSize(1024, 768), &error), qPrintable(error));
    // Starts from the desktop's environment, not environmentWith(), so its display variables are
    // kept. The platform list and an empty runtime folder leave Wayland nothing to connect to.
    QProcessEnvironment environment = desktop.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_emptyRuntime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const auto stop = stopOnExit(program);
    const qint64 pid = program.processId();
    // Shown means running, handling SIGTERM, and having at least one window that visibleWindows
    // reports for this process under "Kestravo".
    const bool shown = waitUntil([&] {
        return program.state() == QProcess::Running && catchesSignal(pid, SIGTERM)
               && !desktop.visibleWindows(pid, QStringLiteral("Kestravo")).isEmpty();
    });
    QVERIFY2(shown, qPrintable(QStringLiteral("no window on the X display; stderr:\n%1")
                                   .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
    // The SIGTERM handler was confirmed above, so this ends the program through it rather than by
    // the default action.
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QVERIFY(program.waitForFinished(kPatienceMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Whatever Qt says of the Wayland attempt, the program itself says nothing.
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // Only the program's own prefix is forbidden; Qt's own warnings about the Wayland attempt may
    // appear.
    QVERIFY2(!err.contains(QStringLiteral("kestravo:")), qPrintable(err));
}

void StartupTest::leavesReachableCompositorToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("handed"); // WAYLAND_SOCKET hands a connection over; else WAYLAND_DISPLAY names a path

    const QStringList wayland{QStringLiteral("-platform"), QStringLiteral("wayland")};
    const QString noRuntimeDir = QStringLiteral("XDG_RUNTIME_DIR");
    // The test sets WAYLAND_DISPLAY to an absolute path, which needs no runtime folder, so the
    // program must not complain that XDG_RUNTIME_DIR is missing.
    QTest::newRow("absolute WAYLAND_DISPLAY, no XDG_RUNTIME_DIR") << wayland << QStringList{noRuntimeDir} << false;
    // The same, with plugin options after the colon, which must not hide that the platform is
    // wayland.
    QTest::newRow("-platform wayland:option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland:option=value")}
        << QStringList{noRuntimeDir} << false;
    // With wayland reachable, the first entry of the list starts, and the missing DISPLAY for xcb
    // must not matter.
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb without a display")
        << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"), noRuntimeDir} << false;
    // The compositor's socket is handed over; the runtime folder has none.
    QTest::newRow("WAYLAND_SOCKET")
        << wayland << QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()} << true;
}

// Where a compositor answers, the program says nothing of its own and Qt's
// Wayland client connects to it. The stand-in drops the connection, and Qt
// ends the program with its own words and exit code 1 rather than an abort.
void StartupTest::leavesReachableCompositorToQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, handed);

    // A fresh folder per row for the listening socket, so bind finds its path free.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DroppingCompositor compositor;
    // The descriptor number of the inherited end becomes the value of WAYLAND_SOCKET, appended
    // after the row's own settings.
    if (handed) {
        const int descriptor = compositor.handOver();
        QVERIFY(descriptor >= 0);
        environment << QStringLiteral("WAYLAND_SOCKET=%1").arg(descriptor);
    } else {
        const QString path = folder.filePath(QStringLiteral("compositor"));
        // On failure the message shows the path, for example one too long for sun_path.
        QVERIFY2(compositor.listen(path), qPrintable(path));
        environment << QStringLiteral("WAYLAND_DISPLAY=") + path;
    }

    QProcess program;
    program.setProcessEnvironment(environmentWith(environment));
    program.start(programPath(), arguments);
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const auto stop = stopOnExit(program);
    // Must come after the start: closed any earlier, the program would inherit nothing under that
    // number.
    compositor.forgetHandedEnd();
    // Each poll accepts and closes whatever connections wait, then checks without blocking whether
    // the program has ended, until it has or patience runs out.
    QVERIFY2(waitUntil([&] {
                 compositor.dropConnections();
                 return program.waitForFinished(0);
             }),
             "the program did not end by itself");
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Any number of lines that do not begin with "kestravo:", then Qt's message about the broken
    // connection as the very last line. "qt.qpa.wayland: …" followed by that message matches; any
    // line starting "kestravo:" fails.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    QStringLiteral("((?!kestravo:)[^\n]*\n)*"
                                                   "The Wayland connection broke\\. Did the Wayland compositor die\\?\n")))
                 .match(err)
                 .hasMatch(),
             qPrintable(QStringLiteral("stderr:\n%1").arg(err)));
    // Exit code 1 here is Qt's, not the program's.
    QCOMPARE(program.exitCode(), 1);
    // In the path case, at least one accepted connection proves the program really connected to
    // the named socket; the handed case has no listening socket and counts none.
    if (!handed)
        QVERIFY(compositor.dropConnections() > 0);
}

// The test itself needs no GUI application object; only the program it starts shows windows.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
