# SPDX-License-Identifier: MIT
"""What native_desktop_test.sh asks of a Wayland desktop's shell, over the session bus, and what
it measures in the screenshots:

  wayland_desktop.py gnome-scale PERCENT     sets the virtual monitor's scale to the nearest one
                                             GNOME offers (fractional ones with the experimental
                                             feature on); prints it
  wayland_desktop.py gnome-overview-off      hides the overview GNOME Shell starts with
  wayland_desktop.py gnome-windows           the desktop's state, as below
  wayland_desktop.py gnome-screenshot FILE   the whole screen, in device pixels, as a PNG
  wayland_desktop.py kwin-windows SCRIPT_DIR the desktop's state, through a KWin script
  wayland_desktop.py kwin-screenshot FILE    the whole screen, in device pixels, as a PNG
  wayland_desktop.py gtk-captions [PNG]      a GTK 4 window with the program's captions at their
                                             places, until its standard input closes; with PNG,
                                             what it draws, in device pixels, saved there
  wayland_desktop.py sharpness PNG X Y W H...  the sharpness of the rectangles (device pixels)

The desktop's state, a line each, in logical pixels: "scale S", "screen X Y W H", "usable X Y W
H" (the screen less its panels), and "window PID X Y W H CX CY CW CH" for each normal window,
its frame (title bar included) and its client area.

Sharpness is the mean of the steepest 1 % of the steps in grey (0 to 1) between horizontal
neighbours over the rectangles: 1 where a glyph's edges go from paper to ink in one pixel, less
where scaling up has smeared them. Run by Debian's /usr/bin/python3 (python3-gi).
"""

import json
import os
import struct
import subprocess
import sys
import zlib

# The program's captions at their places in its main window (app/windows/main_window.cpp), in
# logical pixels.
CAPTIONS = [("主参数(mm)", 40, 8, 65, 17), ("公差等级", 48, 32, 49, 17), ("公差值(mm)", 40, 56, 65, 17)]
GTK_TITLE = "velkaro-gtk-captions"


def fail(message):
    print(f"wayland_desktop: {message}", file=sys.stderr)
    sys.exit(1)


def bus():
    from gi.repository import Gio

    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None, timeout=20000, fds=None):
    from gi.repository import GLib

    if fds is None:
        result = bus().call_sync(name, path, interface, method, args,
                                 GLib.VariantType(reply) if reply else None, 0, timeout, None)
        return result.unpack() if result is not None else None
    result, _ = bus().call_with_unix_fd_list_sync(name, path, interface, method, args,
                                                  GLib.VariantType(reply) if reply else None, 0,
                                                  timeout, fds, None)
    return result.unpack()


# ---- GNOME Shell ---------------------------------------------------------------------------

def gnome_eval(script):
    from gi.repository import GLib

    ok, value = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                     GLib.Variant("(s)", (script,)), "(bs)")
    if not ok:
        fail(f"GNOME Shell's Eval failed: {value}")
    return json.loads(value) if value else None  # handed back as JSON


def gnome_scale(percent):
    from gi.repository import GLib

    config = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
              "org.gnome.Mutter.DisplayConfig")
    serial, monitors, _, _ = call(*config, "GetCurrentState", None,
                                  "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
    if len(monitors) != 1:
        fail(f"{len(monitors)} monitors, not the one virtual monitor")
    (connector, _, _, _), modes, _ = monitors[0]
    current = [mode for mode in modes if mode[6].get("is-current")]
    if not current:
        fail(f"monitor {connector} has no current mode")
    mode_id, _, _, _, _, scales, _ = current[0]
    wanted = percent / 100
    scale = min(scales, key=lambda offered: abs(offered - wanted))
    if abs(scale - wanted) > 0.05:
        fail(f"GNOME offers no scale near {percent} %: {', '.join(f'{s:.4f}' for s in scales)}")
    call(*config, "ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                      (serial, 1, [(0, 0, scale, 0, True, [(connector, mode_id, {})])], {})))
    print(f"{scale:.4f}")


WINDOWS_JS = """
(() => {
    const rect = r => [r.x, r.y, r.width, r.height].join(' ');
    const lines = [
        'scale ' + global.display.get_monitor_scale(0),
        'screen ' + rect(global.display.get_monitor_geometry(0)),
        'usable ' + rect(global.workspace_manager.get_active_workspace().get_work_area_for_monitor(0)),
    ];
    for (const w of global.display.list_all_windows()) {
        if (w.get_window_type() !== 0 || !w.showing_on_its_workspace()) continue; // Meta.WindowType.NORMAL
        // A Wayland client draws its own title bar: its frame is its surface's window geometry.
        const frame = w.get_frame_rect();
        lines.push(['window', w.get_pid(), rect(frame), rect(w.frame_rect_to_client_rect(frame))].join(' '));
    }
    return lines.join('\\n');
})()
"""


def gnome_screenshot(path):
    from gi.repository import GLib

    ok, _ = call("org.gnome.Shell", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                 "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
    if not ok:
        fail("GNOME Shell took no screenshot")


# ---- KWin ----------------------------------------------------------------------------------

KWIN_JS = """
const rect = r => [r.x, r.y, r.width, r.height].join(' ');
const output = workspace.activeScreen;
const lines = ['scale ' + output.devicePixelRatio, 'screen ' + rect(output.geometry)];
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
lines.push('usable ' + rect(workspace.clientArea(KWin.MaximizeArea, output, workspace.currentDesktop)));
for (const w of windows) {
    if (!w.normalWindow || w.minimized) continue;
    lines.push(['window', w.pid, rect(w.frameGeometry), rect(w.clientGeometry)].join(' '));
}
callDBus('%(service)s', '/', 'org.velkaro.DesktopState', 'Report', lines.join('\\n'));
"""


def kwin_windows(script_dir):
    """Loads a KWin script that sends the state back to a name this process owns."""
    from gi.repository import Gio, GLib

    service = f"org.velkaro.DesktopState.p{os.getpid()}"
    interface = Gio.DBusNodeInfo.new_for_xml(
        "<node><interface name='org.velkaro.DesktopState'><method name='Report'>"
        "<arg type='s' direction='in'/></method></interface></node>").interfaces[0]
    loop = GLib.MainLoop()
    got = []

    def on_call(_connection, _sender, _path, _interface, _method, parameters, invocation):
        got.append(parameters.unpack()[0])
        invocation.return_value(None)
        loop.quit()

    connection = bus()
    connection.register_object("/", interface, on_call, None, None)
    owned = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "RequestName", GLib.Variant("(su)", (service, 4)), "(u)")
    if owned[0] != 1:
        fail(f"could not own {service}")
    path = os.path.join(script_dir, f"state-{os.getpid()}.js")
    with open(path, "w", encoding="utf-8") as script:
        script.write(KWIN_JS % {"service": service})
    plugin = f"velkaro_state_{os.getpid()}"
    scripting = ("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")
    (number,) = call(*scripting, "loadScript", GLib.Variant("(ss)", (path, plugin)), "(i)")
    if number < 0:
        fail(f"KWin did not load the script {path}")
    try:
        call("org.kde.KWin", f"/Scripting/Script{number}", "org.kde.kwin.Script", "run")
        GLib.timeout_add_seconds(20, loop.quit)
        loop.run()
    finally:
        call(*scripting, "unloadScript", GLib.Variant("(s)", (plugin,)), "(b)")
        os.unlink(path)
    if not got:
        fail("the KWin script sent nothing back within 20 s")
    print(got[0])


def kwin_screenshot(path):
    from gi.repository import Gio, GLib

    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new()
    index = fds.append(write_end)
    os.close(write_end)
    options = {"native-resolution": GLib.Variant("b", True), "include-cursor": GLib.Variant("b", False)}
    # The reply comes once KWin has the picture; it writes the pixels to the pipe meanwhile.
    data = bytearray()
    from threading import Thread

    def drain():
        while chunk := os.read(read_end, 1 << 20):
            data.extend(chunk)

    reader = Thread(target=drain, daemon=True)
    reader.start()
    try:
        (meta,) = call("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                       "CaptureWorkspace", GLib.Variant("(a{sv}h)", (options, index)), "(a{sv})",
                       fds=fds)
    except GLib.Error as error:
        if "UnknownObject" not in error.message and "UnknownMethod" not in error.message:
            raise
        # KWin's screenshot effect runs with OpenGL compositing only.
        print("KWin has no screenshot interface (org.kde.KWin.ScreenShot2)", file=sys.stderr)
        sys.exit(2)
    finally:
        fds = None
    reader.join(30)
    os.close(read_end)
    width, height, stride, image_format = (meta["width"], meta["height"], meta["stride"],
                                           meta["format"])
    # QImage's 32-bit formats, little-endian words 0xAARRGGBB: bytes B G R A.
    if image_format not in (4, 5, 6) or len(data) < stride * height:
        fail(f"KWin's screenshot: format {image_format}, {len(data)} of {stride * height} bytes")
    rows = []
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(b"\0" + bytes(rgb))
    write_png(path, width, height, b"".join(rows))


def write_png(path, width, height, raw):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


# ---- The GTK 4 window beside the program ---------------------------------------------------

def gtk_captions(picture):
    import gi

    gi.require_version("Gtk", "4.0")
    from gi.repository import GLib, Graphene, Gtk

    app = Gtk.Application(application_id=None)

    def activate(_app):
        css = Gtk.CssProvider()
        css.load_from_data(b"label { font-family: 'Noto Sans CJK SC'; font-size: 11px; }", -1)
        window = Gtk.ApplicationWindow(application=app, title=GTK_TITLE)
        Gtk.StyleContext.add_provider_for_display(window.get_display(), css,
                                                  Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
        fixed = Gtk.Fixed()
        for text, x, y, w, h in CAPTIONS:
            label = Gtk.Label(label=text, xalign=0)
            label.set_size_request(w, h)
            fixed.put(label, x, y)
        fixed.set_size_request(174, 111)
        window.set_child(fixed)
        window.set_resizable(False)
        # No title bar: the window is the captions on its background, its frame its client area.
        window.set_decorated(False)

        def drawn(*_):
            if picture:
                # As the window's renderer draws it for its surface's scale.
                scale = window.get_surface().get_scale()
                width, height = window.get_width(), window.get_height()
                snapshot = Gtk.Snapshot()
                snapshot.scale(scale, scale)
                Gtk.WidgetPaintable.new(window).snapshot(snapshot, width, height)
                viewport = Graphene.Rect().init(0, 0, round(width * scale), round(height * scale))
                window.get_renderer().render_texture(snapshot.to_node(), viewport).save_to_png(picture)
            print("drawn", flush=True)
            return False

        window.connect("map", lambda *_: GLib.timeout_add(500, drawn))
        window.present()
        # Ends with the test: the end of standard input.
        GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.PRIORITY_DEFAULT,
                          GLib.IOCondition.IN | GLib.IOCondition.HUP, lambda *_: app.quit())

    app.connect("activate", activate)
    app.hold()
    app.run([])


# ---- The measure ---------------------------------------------------------------------------

def grey_rows(png, x, y, w, h):
    data = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                           "Gray", "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    if len(data) != w * h:
        fail(f"the rectangle {w}x{h}+{x}+{y} is not all inside {png}")
    return [data[row * w:(row + 1) * w] for row in range(h)]


def sharpness(png, rects):
    steps = []
    darkest = 255
    for x, y, w, h in rects:
        for row in grey_rows(png, x, y, w, h):
            darkest = min(darkest, min(row))
            steps.extend(abs(row[i + 1] - row[i]) / 255 for i in range(len(row) - 1))
    if darkest > 128:
        fail(f"no text in the rectangles {rects} of {png}")
    steps.sort(reverse=True)
    steepest = steps[:max(1, len(steps) // 100)]
    print(f"{sum(steepest) / len(steepest):.3f}")


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "gnome-scale":
        gnome_scale(float(args[0]))
    elif command == "gnome-overview-off":
        gnome_eval("Main.overview.hide(); true")
    elif command == "gnome-windows":
        print(gnome_eval(WINDOWS_JS))
    elif command == "gnome-screenshot":
        gnome_screenshot(args[0])
    elif command == "kwin-windows":
        kwin_windows(args[0])
    elif command == "kwin-screenshot":
        kwin_screenshot(args[0])
    elif command == "gtk-captions":
        gtk_captions(args[0] if args else None)
    elif command == "sharpness":
        numbers = [int(n) for n in args[1:]]
        sharpness(args[0], [numbers[i:i + 4] for i in range(0, len(numbers), 4)])
    else:
        fail(f"no command {command}")


if __name__ == "__main__":
    main()
