// SPDX-License-Identifier: MIT
#include "startup/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#ifdef Q_OS_WIN
#include "startup/windows_console.h"
#endif

namespace velkaro::ui {
namespace {

// Standard output or error; on Windows, wherever the user can read it.
void tell_user(const QString& text, std::FILE* stream) {
#ifdef Q_OS_WIN
    windows_console::tell_user(
        text, stream == stderr ? windows_console::Kind::error : windows_console::Kind::information);
#else
    std::fputs(qPrintable(text), stream);
#endif
}

#ifdef Q_OS_WIN
// For a message box, which wraps lines of its own: short lines, in Chinese and English, and only
// the toolkit's options that Windows has (-display and -geometry are X11's).
QString usage_text() {
    return QStringLiteral("Velkaro " VELKARO_VERSION
                          "\n"
                          "直线度和平面度公差查询（GB/T 1184）\n"
                          "Straightness and flatness tolerances\n"
                          "\n"
                          "用法 Usage: velkaro [选项 options]\n"
                          "-h, --help\t帮助 this help\n"
                          "-v, --version\t版本 the version\n"
                          "\n"
                          "Qt 的标准选项 Qt's own options:\n"
                          "-platform NAME\n"
                          "-qwindowtitle TITLE\n"
                          "-reverse\n"
                          "-style NAME\n");
}
#endif

class Parser {
  public:
    Parser() {
        // -platform, -qwindowtitle: the toolkit's options are single-dash words.
        parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser_.setApplicationDescription(QStringLiteral(
            "Straightness and flatness tolerances from the GB/T 1184 table.\n"
            "The toolkit's standard options are accepted too, among them -platform NAME,\n"
            "-display NAME and -geometry WxH+X+Y (X11), -qwindowtitle TITLE, -reverse\n"
            "and -style NAME."));
        platform_.setFlags(QCommandLineOption::HiddenFromHelp);
        display_.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOptions({help_, version_, platform_, display_});
    }

    // False on an unknown option: before the QApplication that may be one of
    // the toolkit's own.
    bool parse(const QStringList& arguments) { return parser_.parse(arguments); }

    QCommandLineParser parser_;
    const QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Displays this help.")};
    const QCommandLineOption version_{{QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Displays version information.")};
    // Read here only to know whether the user chose them; the toolkit acts on them.
    QCommandLineOption platform_{QStringLiteral("platform"), {}, QStringLiteral("name")};
    QCommandLineOption display_{QStringLiteral("display"), {}, QStringLiteral("name")};
};

}  // namespace

CommandLine read_command_line(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    Parser parser;
    static_cast<void>(parser.parse(arguments));
    CommandLine command_line;
    if (parser.parser_.isSet(parser.help_)) {
        // The usage line names the program as it was started; that takes a
        // QCoreApplication, which needs no display.
        const QCoreApplication application(argc, argv);
#ifdef Q_OS_WIN
        tell_user(usage_text(), stdout);
#else
        tell_user(parser.parser_.helpText(), stdout);
#endif
        command_line.exit_status = 0;
    } else if (parser.parser_.isSet(parser.version_)) {
        tell_user(QStringLiteral("Velkaro " VELKARO_VERSION "\n"), stdout);
        command_line.exit_status = 0;
    }
    if (parser.parser_.isSet(parser.platform_)) {
        command_line.platform = parser.parser_.value(parser.platform_).toStdString();
    }
    command_line.display = parser.parser_.value(parser.display_).toStdString();
    return command_line;
}

namespace {

// The error of a command line that `parser` does not take whole, told as one
// line; nullopt when it takes it.
std::optional<int> reject_if_not_taken(Parser& parser, const QStringList& arguments) {
    QString error;
    if (!parser.parse(arguments)) {
        error = parser.parser_.errorText();
    } else if (const QStringList rest = parser.parser_.positionalArguments(); !rest.isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1'.").arg(rest.front());
    } else {
        return std::nullopt;
    }
    tell_user(QStringLiteral("velkaro: %1 Try 'velkaro --help'.\n").arg(error), stderr);
    return 1;
}

}  // namespace

std::optional<int> reject_leftover_arguments(const QStringList& arguments) {
    Parser parser;
    return reject_if_not_taken(parser, arguments);
}

std::optional<int> reject_unknown_arguments(int argc, char** argv) {
    Parser parser;
    // The options QGuiApplication, QApplication and the X11 and Wayland
    // plugins take on any platform, as their documentation lists them.
    for (const char* name : {"platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "geometry", "title", "icon",
                             "name", "visual", "style", "stylesheet", "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        parser.parser_.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        parser.parser_.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return reject_if_not_taken(parser, arguments);
}

}  // namespace velkaro::ui
