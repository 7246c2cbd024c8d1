// SPDX-License-Identifier: MIT
#include "startup/fontconfig_preload.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "resources/caption_font.h"
#include "startup/environment.h"

#ifdef VELKARO_UNIX_DESKTOP
#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#endif

namespace velkaro::ui {

#ifdef VELKARO_UNIX_DESKTOP
namespace {

namespace fs = std::filesystem;

// FcConfigGetFilename, and FcConfigSetCurrent holding a reference of its own to the
// configuration it makes current (so that the caller's is released): both there by 2.13.93.
static_assert(FC_VERSION >= 21393, "fontconfig 2.13.93 or later");

// Whether a configuration file tests or edits a property that decides how a glyph of the
// caption font is rasterised. The rest (aliases, preferred families, font folders) decides
// which font is matched, and the caption font is given by name.
bool has_rendering_rules(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) {
        return false;
    }
    std::string text(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(size));
    static constexpr std::string_view kProperties[] = {
        "antialias",      "hinting",  "hintstyle", "autohint", "rgba",  "lcdfilter",
        "embeddedbitmap", "embolden", "matrix",    "dpi",      "scale", "pixelsize"};
    static constexpr std::string_view kName = "name=\"";
    const std::string_view all(text);
    for (auto at = all.find(kName); at != std::string_view::npos; at = all.find(kName, at)) {
        at += kName.size();
        const auto end = all.find('"', at);
        if (end == std::string_view::npos) {
            break;
        }
        const auto name = all.substr(at, end - at);
        if (std::find(std::begin(kProperties), std::end(kProperties), name) !=
            std::end(kProperties)) {
            return true;
        }
    }
    return false;
}

// The *.conf files of a folder, in the order fontconfig reads them.
std::vector<fs::path> conf_files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".conf") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Escapes a path for an XML element's text.
std::string xml_text(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A configuration of the files of the system's and the user's configuration that hold
// rendering rules, in the order fontconfig reads them, and no font folders; empty when the
// configuration is not laid out as Debian's (/etc/fonts/fonts.conf reading conf.d, whose
// 50-user.conf reads the user's files and 51-local.conf local.conf), or is not the default
// one.
std::string rendering_rules_configuration() {
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (!environment(variable).empty()) {
            return {};
        }
    }
    FcConfig* const blank = FcConfigCreate();
    if (!blank) {
        return {};
    }
    FcChar8* const main_file = FcConfigGetFilename(blank, nullptr);
    FcConfigDestroy(blank);
    if (!main_file) {
        return {};
    }
    const fs::path main_path(reinterpret_cast<const char*>(main_file));
    FcStrFree(main_file);
    const fs::path system_folder = main_path.parent_path() / "conf.d";
    const auto system_files = conf_files(system_folder);
    const auto is_named = [](const fs::path& file, std::string_view name) {
        return file.filename() == name;
    };
    if (has_rendering_rules(main_path) ||
        std::none_of(system_files.begin(), system_files.end(),
                     [&](const fs::path& file) { return is_named(file, "50-user.conf"); })) {
        return {};
    }

    const std::string home = environment("HOME");
    std::string config_home = environment("XDG_CONFIG_HOME");
    if (config_home.empty() && !home.empty()) {
        config_home = home + "/.config";
    }
    std::vector<fs::path> user_files;
    if (!config_home.empty()) {
        user_files = conf_files(fs::path(config_home) / "fontconfig" / "conf.d");
        user_files.push_back(fs::path(config_home) / "fontconfig" / "fonts.conf");
    }
    if (!home.empty()) {
        for (const auto& file : conf_files(fs::path(home) / ".fonts.conf.d")) {
            user_files.push_back(file);
        }
        user_files.push_back(fs::path(home) / ".fonts.conf");
    }

    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n"
        "<cachedir>/var/cache/fontconfig</cachedir>\n"
        "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    const auto include = [&xml](const fs::path& file) {
        std::error_code error;
        if (fs::is_regular_file(file, error) && has_rendering_rules(file)) {
            xml += "<include ignore_missing=\"yes\">" + xml_text(file.string()) + "</include>\n";
        }
    };
    for (const auto& file : system_files) {
        if (is_named(file, "50-user.conf")) {
            std::for_each(user_files.begin(), user_files.end(), include);
        } else if (is_named(file, "51-local.conf")) {
            include(main_path.parent_path() / "local.conf");
        } else {
            include(file);
        }
    }
    return xml + "</fontconfig>\n";
}

// Makes current a configuration of the rendering rules alone; false where there is none.
bool make_rules_current() {
    const std::string xml = rendering_rules_configuration();
    if (xml.empty()) {
        return false;
    }
    FcConfig* const config = FcConfigCreate();
    if (!config) {
        return false;
    }
    const bool made = FcConfigParseAndLoadFromMemory(
                          config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) &&
                      FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // fontconfig holds its own reference to the current one
    return made;
}

bool one_core() {
    cpu_set_t cpus;
    return sched_getaffinity(0, sizeof cpus, &cpus) != 0 || CPU_COUNT(&cpus) < 2;
}

// Loads the system's configuration on a thread once the window has been drawn, then switches
// to it on the main thread. A child of the window: it ends with it, the thread joined.
class SystemFontsLoader : public QObject {
  public:
    explicit SystemFontsLoader(QWidget& window) : QObject(&window), window_(&window) {
        window.installEventFilter(this);
        // A window that is never drawn (started minimised, on a hidden workspace) gets the
        // fonts all the same.
        QTimer::singleShot(1000, this, [this] { start(); });
    }
    ~SystemFontsLoader() override {
        if (loader_.joinable()) {
            loader_.join();
        }
        if (loaded_) {
            FcConfigDestroy(loaded_);
        }
    }
    SystemFontsLoader(const SystemFontsLoader&) = delete;
    SystemFontsLoader& operator=(const SystemFontsLoader&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // Queued: the drawing is finished and shown first.
            QTimer::singleShot(0, this, [this] { start(); });
        }
        return false;
    }

  private:
    void start() {
        if (started_) {
            return;
        }
        started_ = true;
        window_->removeEventFilter(this);
        const auto load = [this] {
            loaded_ = FcInitLoadConfigAndFonts();
            const auto switch_over = [this] { switch_to_loaded(); };
            QMetaObject::invokeMethod(this, switch_over, Qt::QueuedConnection);
        };
        if (one_core()) {
            load();
            return;
        }
        try {
            loader_ = std::thread(load);
        } catch (const std::system_error&) {
            load();
        }
    }

    void switch_to_loaded() {
        if (loader_.joinable()) {
            loader_.join();
        }
        FcConfig* const config = std::exchange(loaded_, nullptr);
        if (!config) {
            // Out of memory, or a configuration fontconfig cannot read: the caption font alone.
            return;
        }
        // A text box keeps its text laid out with the fonts it was shaped with: typed or pasted
        // text outside the caption font would stay boxes. Only such boxes are laid out anew:
        // every other text is the program's own, in the caption font, laid out alike before
        // and after. Told apart before the switch, while Qt finds no other font for them.
        QList<QPointer<QLineEdit>> boxes;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* box = qobject_cast<QLineEdit*>(widget); box && !drawn_in_own_font(*box)) {
                boxes.append(box);
            }
        }
        const bool current = FcConfigSetCurrent(config);
        FcConfigDestroy(config);
        if (!current) {
            return;
        }
        rebuild_font_database();
        // Qt reads the faces in when a font is next looked up: now, while the user has yet to
        // act, and not at the first query or the examples window's opening.
        static_cast<void>(QFontDatabase::families());
        for (const auto& box : boxes) {
            if (box) {
                QEvent font_change(QEvent::FontChange);
                QCoreApplication::sendEvent(box, &font_change);
            }
        }
    }

    // Whether every character of the box's text is in its font itself.
    static bool drawn_in_own_font(const QLineEdit& box) {
        const QFontMetrics metrics(box.font());
        const QString text = box.text();
        for (const char32_t character : text.toUcs4()) {
            if (!metrics.inFontUcs4(character)) {
                return false;
            }
        }
        return true;
    }

    QPointer<QWidget> window_;
    std::thread loader_;
    FcConfig* loaded_ = nullptr;
    bool started_ = false;
};

}  // namespace
#endif

FontconfigPreload::FontconfigPreload() {
#ifdef VELKARO_UNIX_DESKTOP
    // On one core the two would take turns, and the thread costs a little: wait() sets
    // fontconfig up then.
    if (one_core()) {
        return;
    }
    try {
        loader_ = std::thread([this] {
            rules_only_ = make_rules_current();
            if (!rules_only_) {
                FcInit();
            }
        });
        set_up_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: wait() sets it up.
    }
#endif
}

void FontconfigPreload::wait() {
    if (loader_.joinable()) {
        loader_.join();
    }
#ifdef VELKARO_UNIX_DESKTOP
    if (!set_up_) {
        set_up_ = true;
        rules_only_ = make_rules_current();
    }
#endif
}

void FontconfigPreload::load_system_fonts_after_first_paint([[maybe_unused]] QWidget& window) {
#ifdef VELKARO_UNIX_DESKTOP
    wait();
    if (rules_only_) {
        new SystemFontsLoader(window);
    }
#endif
}

}  // namespace velkaro::ui
