// SPDX-License-Identifier: MIT
// A Qt generic plugin that drives the built program from inside, where the
// session offers no way in from outside (a headless Wayland compositor has
// no input devices). Loaded with QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:ACTION,
// it waits until the main window is exposed, prints one line
//   exposed Form1 WIDTHxHEIGHT platform PLATFORM
// on standard output, and then ends the program as a user would:
//   close  closes the main window, as its title-bar close button does;
//   exit   clicks the Exit button;
//   stdin  waits for a line "close" or "exit" on standard input and acts on
//          it, so that a test can look at the window first; each line
//          "texts" before it prints one line, tab-separated,
//            texts TD-TEXT Tgcz-TEXT Tgcz-TOOLTIP
//          what a person reads off the boxes (and the result's tooltip).
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>
#include <cstdio>

#include "resources/control_names.h"

namespace {

namespace names = velkaro::ui::names;

class SessionDriver : public QObject {
  public:
    SessionDriver(QString action, QObject* parent) : QObject(parent), action_(std::move(action)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (done_ || event->type() != QEvent::Expose || window == nullptr || !window->isExposed()) {
            return false;
        }
        QWidget* form = form1();
        if (form == nullptr || form->windowHandle() != window) {
            return false;
        }
        done_ = true;
        const QSize size = window->size();
        std::printf("exposed %s %dx%d platform %s\n", names::main_window, size.width(),
                    size.height(), qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
        // Once the expose has been handled, as a user's click would come.
        QTimer::singleShot(0, form, [this, form] { act(*form); });
        return false;
    }

  private:
    static QWidget* form1() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QString::fromUtf8(names::main_window)) {
                return widget;
            }
        }
        return nullptr;
    }

    void act(QWidget& form) {
        if (action_ == QStringLiteral("stdin")) {
            auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(input, &QSocketNotifier::activated, this,
                    [this, input, &form] { read_commands(*input, form); });
            return;
        }
        if (action_ == QStringLiteral("exit")) {
            const char* name = names::exit_button;
            auto* button = form.findChild<QAbstractButton*>(QString::fromUtf8(name));
            if (button == nullptr) {
                qFatal("session driver: no control named %s", name);
            }
            button->click();
            return;
        }
        form.close();
    }

    // Reads what has come on standard input, unbuffered so that no line
    // waits in a buffer the notifier does not see, and acts on whole lines.
    void read_commands(QSocketNotifier& input, QWidget& form) {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {  // the test has gone: close, as the window's button does
            input.setEnabled(false);
            action_ = QStringLiteral("close");
            act(form);
            return;
        }
        pending_.append(bytes, static_cast<qsizetype>(got));
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            if (command == QStringLiteral("texts")) {
                print_texts(form);
                continue;
            }
            input.setEnabled(false);
            action_ = command;
            act(form);
            return;
        }
    }

    static void print_texts(const QWidget& form) {
        const auto* main_parameter =
            form.findChild<QLineEdit*>(QString::fromUtf8(names::main_parameter_box));
        const auto* result = form.findChild<QLineEdit*>(QString::fromUtf8(names::result_box));
        if (main_parameter == nullptr || result == nullptr) {
            std::printf("texts\tno boxes\n");
        } else {
            std::printf("texts\t%s\t%s\t%s\n", main_parameter->text().toUtf8().constData(),
                        result->text().toUtf8().constData(),
                        result->toolTip().toUtf8().constData());
        }
        std::fflush(stdout);
    }

    QString action_;
    QByteArray pending_;
    bool done_ = false;
};

}  // namespace

class SessionDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "session_driver.json")

  public:
    QObject* create(const QString& key, const QString& specification) override {
        if (key != QStringLiteral("velkaro_session_driver")) {
            return nullptr;
        }
        return new SessionDriver(specification, this);
    }
};

#include "session_driver.moc"
