// SPDX-License-Identifier: MIT
// A Qt generic plugin that drives the built program from inside, where the
// session offers no way in from outside (a headless Wayland compositor has
// no input devices). Loaded with QT_QPA_GENERIC_PLUGINS=velkaro_session_driver:STEPS,
// it waits until the main window is exposed, prints one line
//   exposed Form1 WIDTHxHEIGHT platform PLATFORM
// on standard output, and then takes STEPS, separated by '+', one after the
// other, as a user would:
//   close           closes the main window, as its title-bar close button does;
//   close_examples  closes the examples window so;
//   examples        clicks the Application examples button, and goes on once
//                   the examples window is exposed (printing
//                   "exposed Form应用举例 WIDTHxHEIGHT");
//   exit            clicks the Exit button;
//   click NAME      clicks the button named NAME, in either window;
//   double_click NAME  double-clicks the middle of the control named NAME, the
//                   events sent to its window as the window system's would be;
//   grab WINDOW FILE  saves what the window named WINDOW draws of its client
//                   area, in device pixels, as the PNG file FILE;
//   type NAME TEXT  gives the box named NAME (an editable combo box: its text
//                   field) the focus, selects what it holds and types TEXT
//                   over it, a key press and release a character;
//   paste           pastes the clipboard over the main parameter's text, as
//                   Ctrl+A and Ctrl+V in it would, before anything else the
//                   event loop holds (the program's own work after its first
//                   drawing, for one);
//   places          from now on, prints where each named control of a window
//                   lies as the window is exposed (and again whenever that has
//                   changed at an expose), a line each,
//                     control WINDOW NAME X Y WIDTH HEIGHT
//                   the part of it that can be seen, in device pixels from the
//                   top-left corner of the window's client area, so that a
//                   test can click it by its name (of an editable combo box:
//                   its text field, where a person clicks to type); and a
//                   line for the window itself,
//                     window WINDOW WIDTH HEIGHT RATIO LEFT TOP RIGHT BOTTOM
//                   its client area in device pixels, its device pixel ratio
//                   and the frame around it that Qt knows of (drawn by Qt's
//                   own decoration, or told by the window system), in device
//                   pixels;
//   stdin           takes the steps from standard input, a line each, so that
//                   a test can look at the windows first; each line "texts"
//                   prints one line, tab-separated,
//                     texts TD-TEXT Tgcz-TEXT Tgcz-TOOLTIP
//                   what a person reads off the boxes (and the result's
//                   tooltip); the end of the input closes the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGenericPlugin>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>
#include <cstdio>

#include "resources/control_names.h"

namespace {

QWidget* top_level(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QString::fromUtf8(name)) {
            return widget;
        }
    }
    return nullptr;
}

QWidget& existing_top_level(const char* name) {
    QWidget* widget = top_level(name);
    if (widget == nullptr) {
        qFatal("session driver: no window named %s", name);
    }
    return *widget;
}

// The control named name in any top-level window.
template <typename Control>
Control& existing_control(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* control = window->findChild<Control*>(name)) {
            return *control;
        }
    }
    qFatal("session driver: no control named %s", qPrintable(name));
}

void click(const char* name) {
    existing_control<QAbstractButton>(QString::fromUtf8(name)).click();
}

// Press, release, double-click and release, 80 ms apart in their timestamps, at the middle of
// control, sent to its window as the platform plugin hands on a pointer's.
void double_click(QWidget& control) {
    QWindow* window = control.window()->windowHandle();
    if (window == nullptr) {
        qFatal("session driver: %s is in no window", qPrintable(control.objectName()));
    }
    const QPointF local = control.mapTo(control.window(), control.rect().center());
    const QPointF global = control.mapToGlobal(control.rect().center());
    auto time = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        time += 80;
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void type_into(QWidget& control, const QString& text) {
    auto* combo_box = qobject_cast<QComboBox*>(&control);
    QLineEdit* box =
        combo_box != nullptr ? combo_box->lineEdit() : qobject_cast<QLineEdit*>(&control);
    if (box == nullptr) {
        qFatal("session driver: %s is no box to type into", qPrintable(control.objectName()));
    }
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    for (const QChar character : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, 0, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(box, &key);
        }
    }
}

// The lines "control ..." of top-level window form's named controls.
QByteArray places_of(const QWidget& form) {
    const QByteArray form_name = form.objectName().toUtf8();
    const qreal ratio = form.windowHandle()->devicePixelRatio();
    const QMargins frame = form.windowHandle()->frameMargins();
    const auto device = [ratio](int logical) {
        return QByteArray::number(qRound(logical * ratio));
    };
    QByteArray lines = "window " + form_name + ' ' + device(form.width()) + ' ' +
                       device(form.height()) + ' ' + QByteArray::number(ratio) + ' ' +
                       device(frame.left()) + ' ' + device(frame.top()) + ' ' +
                       device(frame.right()) + ' ' + device(frame.bottom()) + '\n';
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisible()) {
            continue;
        }
        const auto* combo_box = qobject_cast<const QComboBox*>(control);
        const QWidget* seen = combo_box != nullptr && combo_box->lineEdit() != nullptr
                                  ? combo_box->lineEdit()
                                  : control;
        const QRect visible = seen->visibleRegion().boundingRect();
        if (visible.isEmpty()) {
            continue;
        }
        const QRect place =
            QRectF(QRectF(visible.translated(seen->mapTo(&form, QPoint(0, 0)))).topLeft() * ratio,
                   QSizeF(visible.size()) * ratio)
                .toRect();
        lines += "control " + form_name + ' ' + name.toUtf8() + ' ' +
                 QByteArray::number(place.x()) + ' ' + QByteArray::number(place.y()) + ' ' +
                 QByteArray::number(place.width()) + ' ' + QByteArray::number(place.height()) +
                 '\n';
    }
    return lines;
}

class SessionDriver : public QObject {
  public:
    SessionDriver(const QString& steps, QObject* parent)
        : QObject(parent), steps_(steps.split(QLatin1Char('+'))) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || window == nullptr || !window->isExposed()) {
            return false;
        }
        if (report_places_) {
            print_places(window);
        }
        const char* awaited =
            main_exposed_ ? (awaiting_examples_ ? velkaro::ui::names::examples_window : nullptr)
                          : velkaro::ui::names::main_window;
        const QWidget* form = awaited == nullptr ? nullptr : top_level(awaited);
        if (form == nullptr || form->windowHandle() != window) {
            return false;
        }
        const QSize size = window->size();
        if (main_exposed_) {
            awaiting_examples_ = false;
            std::printf("exposed %s %dx%d\n", awaited, size.width(), size.height());
        } else {
            main_exposed_ = true;
            std::printf("exposed %s %dx%d platform %s\n", awaited, size.width(), size.height(),
                        qPrintable(QGuiApplication::platformName()));
        }
        std::fflush(stdout);
        // Once the expose has been handled, as a user's click would come.
        QTimer::singleShot(0, this, &SessionDriver::next_step);
        return false;
    }

  private:
    void next_step() {
        if (steps_.isEmpty()) {
            return;
        }
        const QString step = steps_.takeFirst();
        if (step == QStringLiteral("stdin")) {
            input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(input_, &QSocketNotifier::activated, this, &SessionDriver::read_commands);
            return;
        }
        if (step == QStringLiteral("examples")) {
            awaiting_examples_ = true;
            click(velkaro::ui::names::examples_button);
            return;  // goes on at the examples window's expose
        }
        if (step == QStringLiteral("places")) {
            report_places_ = true;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() != nullptr && widget->windowHandle()->isExposed()) {
                    print_places(widget->windowHandle());
                }
            }
        } else if (step == QStringLiteral("texts")) {
            print_texts();
        } else if (step == QStringLiteral("paste")) {
            auto* box = existing_top_level(velkaro::ui::names::main_window)
                            .findChild<QLineEdit*>(
                                QString::fromUtf8(velkaro::ui::names::main_parameter_box));
            if (box == nullptr) {
                qFatal("session driver: no box named %s", velkaro::ui::names::main_parameter_box);
            }
            box->selectAll();
            box->paste();
        } else if (step == QStringLiteral("exit")) {
            click(velkaro::ui::names::exit_button);
        } else if (step.startsWith(QStringLiteral("click "))) {
            existing_control<QAbstractButton>(step.section(QLatin1Char(' '), 1)).click();
        } else if (step.startsWith(QStringLiteral("double_click "))) {
            double_click(existing_control<QWidget>(step.section(QLatin1Char(' '), 1)));
        } else if (step.startsWith(QStringLiteral("grab "))) {
            const QString file = step.section(QLatin1Char(' '), 2);
            const QByteArray name = step.section(QLatin1Char(' '), 1, 1).toUtf8();
            if (!existing_top_level(name.constData()).grab().save(file, "PNG")) {
                qFatal("session driver: could not save %s", qPrintable(file));
            }
            std::printf("grabbed %s\n", name.constData());
            std::fflush(stdout);
        } else if (step.startsWith(QStringLiteral("type "))) {
            type_into(existing_control<QWidget>(step.section(QLatin1Char(' '), 1, 1)),
                      step.section(QLatin1Char(' '), 2));
        } else if (step == QStringLiteral("close")) {
            existing_top_level(velkaro::ui::names::main_window).close();
        } else if (step == QStringLiteral("close_examples")) {
            existing_top_level(velkaro::ui::names::examples_window).close();
        } else {
            qFatal("session driver: no step %s", qPrintable(step));
        }
        QTimer::singleShot(0, this, &SessionDriver::next_step);
    }

    // Reads what has come on standard input, unbuffered so that no line
    // waits in a buffer the notifier does not see, and acts on whole lines.
    void read_commands() {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {  // the test has gone: close, as the window's button does
            input_->setEnabled(false);
            steps_ = {QStringLiteral("close")};
            next_step();
            return;
        }
        pending_.append(bytes, static_cast<qsizetype>(got));
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString command = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            // In turn with the steps before it: "texts" after a query reads its outcome.
            steps_.append(command);
            QTimer::singleShot(0, this, &SessionDriver::next_step);
        }
    }

    // Prints the places of window's named controls, if it is a named top-level window's, unless
    // they are those it printed last for it.
    void print_places(const QWindow* window) {
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() != window || widget->objectName().isEmpty()) {
                continue;
            }
            const QByteArray lines = places_of(*widget);
            QByteArray& printed = printed_places_[widget->objectName()];
            if (lines != printed) {
                printed = lines;
                std::fputs(lines.constData(), stdout);
                std::fflush(stdout);
            }
        }
    }

    static void print_texts() {
        const QWidget& form = existing_top_level(velkaro::ui::names::main_window);
        const auto* main_parameter =
            form.findChild<QLineEdit*>(QString::fromUtf8(velkaro::ui::names::main_parameter_box));
        const auto* result =
            form.findChild<QLineEdit*>(QString::fromUtf8(velkaro::ui::names::result_box));
        if (main_parameter == nullptr || result == nullptr) {
            std::printf("texts\tno boxes\n");
        } else {
            std::printf("texts\t%s\t%s\t%s\n", main_parameter->text().toUtf8().constData(),
                        result->text().toUtf8().constData(),
                        result->toolTip().toUtf8().constData());
        }
        std::fflush(stdout);
    }

    QStringList steps_;
    QSocketNotifier* input_ = nullptr;
    QByteArray pending_;
    QHash<QString, QByteArray> printed_places_;
    bool report_places_ = false;
    bool main_exposed_ = false;
    bool awaiting_examples_ = false;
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
