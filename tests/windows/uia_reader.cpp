// SPDX-License-Identifier: MIT
// A small UI Automation client, as Windows screen readers are: it finds the running Velkaro through
// IUIAutomation and prints, one line each, its main window's tree, where the focus goes on each
// Tab, the focus events that follow a query, the examples window's opening (its tree then) and its
// closing by a double-click on the picture; then Tab to 退出 and Enter end the program.
//   element DEPTH CONTROL_TYPE AUTOMATION_ID|NAME|read-only=…|focusable=…|description=…
//   focus TAB AUTOMATION_ID|NAME        the last focus event after the TABth Tab
//   step NAME START END                 a key or click, in GetTickCount64's milliseconds, as
//                                       Wine's +timestamp traces give them
//   event NAME MS CONTROL_TYPE AUTOMATION_ID|NAME   a focus event MS ms after the step began
//   value AUTOMATION_ID VALUE           (or "unreadable"), description AUTOMATION_ID TEXT
// "-" stands for a property UI Automation does not give. Exits 77 where no IUIAutomation can be
// created (Wine 8), 1 naming what it could not do.
// MinGW-w64's headers of Debian 12 have no IUIAutomation: the interfaces are declared here as far
// as they are called, their slots in the order of Windows' UIAutomationClient.h. What Wine 10 does
// not implement (GetCurrentPropertyValue, the ready-made tree walkers, SetFocus reaching the
// program, GetFocusedElement finding Qt's element) is gone round.
#include <ole2.h>
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using PROPERTYID = int;  // as UIAutomationCore.h has it

// The interfaces, outside any unnamed namespace: there GCC would take the classes of this file for
// all that derive from them, and compile each call of these as one of a pure virtual function.
struct IUIAutomationElement;

// A slot of a vtable that is never called.
#define UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE unused_##n() = 0

struct IUIAutomationFocusChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) = 0;
};

struct IUIAutomationElement : IUnknown {
    UNUSED_SLOT(0);  // SetFocus, which does not reach the program under Wine 10
    UNUSED_SLOT(1);  // GetRuntimeId
    UNUSED_SLOT(2);  // FindFirst
    UNUSED_SLOT(3);  // FindAll
    UNUSED_SLOT(4);  // FindFirstBuildCache
    UNUSED_SLOT(5);  // FindAllBuildCache
    UNUSED_SLOT(6);  // BuildUpdatedCache
    UNUSED_SLOT(7);  // GetCurrentPropertyValue, which Wine 10 does not implement
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PROPERTYID id,
                                                                BOOL ignore_default_value,
                                                                VARIANT* value) = 0;
};

struct IUIAutomationTreeWalker : IUnknown {
    UNUSED_SLOT(1);  // GetParentElement
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                           IUIAutomationElement** first) = 0;
    UNUSED_SLOT(2);  // GetLastChildElement
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                            IUIAutomationElement** next) = 0;
};

struct IUIAutomation : IUnknown {
    UNUSED_SLOT(1);  // CompareElements
    UNUSED_SLOT(2);  // CompareRuntimeIds
    UNUSED_SLOT(3);  // GetRootElement
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window,
                                                        IUIAutomationElement** element) = 0;
    UNUSED_SLOT(4);   // ElementFromPoint
    UNUSED_SLOT(35);  // GetFocusedElement
    UNUSED_SLOT(5);   // GetRootElementBuildCache
    UNUSED_SLOT(6);   // ElementFromHandleBuildCache
    UNUSED_SLOT(7);   // ElementFromPointBuildCache
    UNUSED_SLOT(8);   // GetFocusedElementBuildCache
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(IUnknown* condition,
                                                       IUIAutomationTreeWalker** walker) = 0;
    UNUSED_SLOT(10);  // get_ControlViewWalker
    UNUSED_SLOT(11);  // get_ContentViewWalker
    UNUSED_SLOT(36);  // get_RawViewWalker
    UNUSED_SLOT(12);  // get_RawViewCondition
    UNUSED_SLOT(13);  // get_ControlViewCondition
    UNUSED_SLOT(14);  // get_ContentViewCondition
    UNUSED_SLOT(15);  // CreateCacheRequest
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUnknown** condition) = 0;
    UNUSED_SLOT(17);  // CreateFalseCondition
    UNUSED_SLOT(18);  // CreatePropertyCondition
    UNUSED_SLOT(19);  // CreatePropertyConditionEx
    UNUSED_SLOT(20);  // CreateAndCondition
    UNUSED_SLOT(21);  // CreateAndConditionFromArray
    UNUSED_SLOT(22);  // CreateAndConditionFromNativeArray
    UNUSED_SLOT(23);  // CreateOrCondition
    UNUSED_SLOT(24);  // CreateOrConditionFromArray
    UNUSED_SLOT(25);  // CreateOrConditionFromNativeArray
    UNUSED_SLOT(26);  // CreateNotCondition
    UNUSED_SLOT(27);  // AddAutomationEventHandler
    UNUSED_SLOT(28);  // RemoveAutomationEventHandler
    UNUSED_SLOT(29);  // AddPropertyChangedEventHandlerNativeArray
    UNUSED_SLOT(30);  // AddPropertyChangedEventHandler
    UNUSED_SLOT(31);  // RemovePropertyChangedEventHandler
    UNUSED_SLOT(32);  // AddStructureChangedEventHandler
    UNUSED_SLOT(33);  // RemoveStructureChangedEventHandler
    virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(
        IUnknown* cache_request, IUIAutomationFocusChangedEventHandler* handler) = 0;
    UNUSED_SLOT(34);  // RemoveFocusChangedEventHandler
    virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

namespace {

constexpr CLSID clsid_cui_automation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID iid_ui_automation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID iid_focus_changed_event_handler = {
    0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};

// The property ids, from UIAutomationClient.h.
constexpr PROPERTYID bounding_rectangle_property = 30001;
constexpr PROPERTYID control_type_property = 30003;
constexpr PROPERTYID name_property = 30005;
constexpr PROPERTYID is_keyboard_focusable_property = 30009;
constexpr PROPERTYID automation_id_property = 30011;
constexpr PROPERTYID value_property = 30045;
constexpr PROPERTYID value_is_read_only_property = 30046;
constexpr PROPERTYID full_description_property = 30159;

const char* control_type_name(long id) {
    switch (id) {
        case 50000:
            return "Button";
        case 50003:
            return "ComboBox";
        case 50004:
            return "Edit";
        case 50006:
            return "Image";
        case 50008:
            return "List";
        case 50007:
            return "ListItem";
        case 50020:
            return "Text";
        case 50025:
            return "Custom";
        case 50032:
            return "Window";
        case 50033:
            return "Pane";
        default:
            return "Other";
    }
}

std::string utf8(const wchar_t* text, size_t length) {
    if (length == 0) {
        return {};
    }
    const int wide = static_cast<int>(length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, result.data(), size, nullptr, nullptr);
    return result;
}

// A property as text: a string as it is (line breaks as \n), a number, yes/no, or "-" where
// the element gives nothing or says the property is not supported.
std::string property_text(IUIAutomationElement* element, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    std::string text = "-";
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(id, FALSE, &value))) {
        if (value.vt == VT_BSTR && value.bstrVal != nullptr) {
            text = utf8(value.bstrVal, SysStringLen(value.bstrVal));
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
                text.replace(at, 1, "\\n");
            }
        } else if (value.vt == VT_BSTR) {
            text.clear();
        } else if (value.vt == VT_BOOL) {
            text = value.boolVal != VARIANT_FALSE ? "yes" : "no";
        } else if (value.vt == VT_I4) {
            text = std::to_string(value.lVal);
        }
    }
    VariantClear(&value);
    return text;
}

long control_type(IUIAutomationElement* element) {
    const std::string text = property_text(element, control_type_property);
    return text == "-" ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

// Whether Qt's AutomationId `id` is that of the objectNames `wanted`: Qt 6.8 begins its chain with
// the application's class name.
bool is_id_of(const std::string& id, const std::string& wanted) {
    return id == wanted || id.ends_with("." + wanted);
}

std::string identity(IUIAutomationElement* element) {
    return property_text(element, automation_id_property) + "|" +
           property_text(element, name_property);
}

// The centre of the element on the screen, in device pixels.
bool centre_of(IUIAutomationElement* element, POINT& centre) {
    VARIANT value;
    VariantInit(&value);
    bool found = false;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(bounding_rectangle_property, FALSE, &value)) &&
        value.vt == (VT_ARRAY | VT_R8) && value.parray != nullptr &&
        value.parray->rgsabound[0].cElements == 4) {
        const auto* box = static_cast<const double*>(value.parray->pvData);
        centre = {static_cast<LONG>(box[0] + box[2] / 2), static_cast<LONG>(box[1] + box[3] / 2)};
        found = true;
    }
    VariantClear(&value);
    return found;
}

struct FocusEvent {
    std::chrono::steady_clock::time_point when;
    std::string line;
};

// Collects the focus events UI Automation raises, with the time each arrived.
class FocusLog : public IUIAutomationFocusChangedEventHandler {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_focus_changed_event_handler)) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives as long as main()
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
        std::string line =
            std::string(control_type_name(control_type(sender))) + " " + identity(sender);
        const std::lock_guard lock(mutex_);
        events_.push_back({std::chrono::steady_clock::now(), std::move(line)});
        return S_OK;
    }
    // The events since `since`, once `quiet` has passed after the last of them, or after `since`
    // where none has come; when one is `awaited`, up to a minute for the first (a busy machine).
    std::vector<FocusEvent> after(std::chrono::steady_clock::time_point since,
                                  std::chrono::milliseconds quiet, bool awaited) {
        const auto give_up = since + std::chrono::seconds(60);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto now = std::chrono::steady_clock::now();
            const std::lock_guard lock(mutex_);
            std::vector<FocusEvent> found;
            for (const FocusEvent& event : events_) {
                if (event.when >= since) {
                    found.push_back(event);
                }
            }
            const auto last = found.empty() ? since : found.back().when;
            if ((found.empty() && awaited && now < give_up) || now < last + quiet) {
                continue;
            }
            return found;
        }
    }

  private:
    std::mutex mutex_;
    std::vector<FocusEvent> events_;
};

void send_key(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void press_tab() {
    send_key(VK_TAB);
}

void press_enter() {
    send_key(VK_RETURN);
}

void double_click(POINT at) {
    SetCursorPos(at.x, at.y);
    Sleep(100);
    INPUT inputs[4] = {};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    SendInput(4, inputs, sizeof(INPUT));
}

// The visible top-level windows titled "Velkaro".
BOOL CALLBACK collect_window(HWND window, LPARAM windows_address) {
    wchar_t title[32];
    if (IsWindowVisible(window) != FALSE && GetWindowTextW(window, title, 32) > 0 &&
        std::wcscmp(title, L"Velkaro") == 0) {
        reinterpret_cast<std::vector<HWND>*>(windows_address)->push_back(window);
    }
    return TRUE;
}

std::vector<HWND> velkaro_windows() {
    std::vector<HWND> windows;
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "uia_reader: %s\n", message.c_str());
    std::exit(1);
}

class Reader {
  public:
    explicit Reader(IUIAutomation* automation) : automation_(automation) {
        // The raw view's walker, made from the condition that holds for every element: Wine 10
        // implements neither get_RawViewWalker nor get_ControlViewWalker.
        IUnknown* every_element = nullptr;
        const HRESULT condition_made = automation_->CreateTrueCondition(&every_element);
        if (FAILED(condition_made) || every_element == nullptr) {
            fail("no condition for every element");
        }
        const HRESULT walker_made = automation_->CreateTreeWalker(every_element, &walker_);
        every_element->Release();
        if (FAILED(walker_made) || walker_ == nullptr) {
            fail("no tree walker");
        }
        if (FAILED(automation_->AddFocusChangedEventHandler(nullptr, &focus_log_))) {
            fail("focus events cannot be followed: AddFocusChangedEventHandler failed");
        }
    }

    // The window of the given AutomationId, waited for for up to a minute.
    IUIAutomationElement* window(const std::string& automation_id) {
        std::string seen;
        for (int attempt = 0; attempt < 600; ++attempt) {
            seen.clear();
            for (HWND handle : velkaro_windows()) {
                IUIAutomationElement* element = nullptr;
                if (SUCCEEDED(automation_->ElementFromHandle(handle, &element)) &&
                    element != nullptr) {
                    const std::string id = property_text(element, automation_id_property);
                    if (is_id_of(id, automation_id)) {
                        return element;
                    }
                    seen += " " + std::string(control_type_name(control_type(element))) + " " + id +
                            "|" + property_text(element, name_property);
                    element->Release();
                }
            }
            Sleep(100);
        }
        fail("no window with the AutomationId " + automation_id +
             "; windows titled Velkaro:" + (seen.empty() ? " none" : seen));
    }

    // Prints `element` and all below it; remembers each by its AutomationId.
    void print_tree(IUIAutomationElement* element, int depth) {
        const std::string automation_id = property_text(element, automation_id_property);
        std::printf("element %d %s %s|%s|read-only=%s|focusable=%s|description=%s\n", depth,
                    control_type_name(control_type(element)), automation_id.c_str(),
                    property_text(element, name_property).c_str(),
                    property_text(element, value_is_read_only_property).c_str(),
                    property_text(element, is_keyboard_focusable_property).c_str(),
                    property_text(element, full_description_property).c_str());
        element->AddRef();
        found_.emplace_back(automation_id, element);
        IUIAutomationElement* child = nullptr;
        walker_->GetFirstChildElement(element, &child);
        while (child != nullptr) {
            print_tree(child, depth + 1);
            IUIAutomationElement* next = nullptr;
            walker_->GetNextSiblingElement(child, &next);
            child->Release();
            child = next;
        }
    }

    IUIAutomationElement* found(const std::string& automation_id) {
        for (const auto& [id, element] : found_) {
            if (is_id_of(id, automation_id)) {
                return element;
            }
        }
        fail("no element with the AutomationId " + automation_id);
    }

    void print_value(const std::string& automation_id) {
        const std::string value = property_text(found(automation_id), value_property);
        std::printf("value %s %s\n", automation_id.c_str(),
                    value == "-" ? "unreadable" : value.c_str());
    }

    // Does `step`, prints the focus events that follow it until `quiet` has passed without one
    // (the first `awaited`, or none), and returns the last one's element ("-" for none).
    template <typename Step>
    std::string follow(const std::string& name, Step step, std::chrono::milliseconds quiet,
                       bool awaited = true) {
        const auto start = std::chrono::steady_clock::now();
        const ULONGLONG start_tick = GetTickCount64();
        step();
        const std::vector<FocusEvent> events = focus_log_.after(start, quiet, awaited);
        std::printf("step %s %llu %llu\n", name.c_str(), start_tick, GetTickCount64());
        std::string last = "-";
        for (const FocusEvent& event : events) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(event.when - start).count();
            std::printf("event %s %lld %s\n", name.c_str(), static_cast<long long>(ms),
                        event.line.c_str());
            last = event.line.substr(event.line.find(' ') + 1);
        }
        std::fflush(stdout);
        return last;
    }

    // Tabs on until the control of the given AutomationId has the focus (Wine 10's SetFocus
    // does not reach the program), at most once round the window.
    void tab_to(const std::string& automation_id) {
        for (int tab = 0; tab < 8; ++tab) {
            const std::string focused = follow("tab", press_tab, std::chrono::milliseconds(500));
            if (is_id_of(focused.substr(0, focused.find('|')), automation_id)) {
                return;
            }
        }
        fail("Tab does not lead to " + automation_id);
    }

  private:
    IUIAutomation* automation_;
    IUIAutomationTreeWalker* walker_ = nullptr;
    FocusLog focus_log_;
    std::vector<std::pair<std::string, IUIAutomationElement*>> found_;
};

}  // namespace

int main() {
    // Each line as it is printed, so that what was read before a failure is seen, and ended by
    // "\n" alone, as the test reads it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    _setmode(_fileno(stdout), _O_BINARY);
    // In device pixels, as the program, which is per-monitor aware, lays itself out.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Multithreaded: UI Automation calls the focus handler on a thread of its own.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        fail("COM did not start");
    }
    IUIAutomation* automation = nullptr;
    const HRESULT created =
        CoCreateInstance(clsid_cui_automation, nullptr, CLSCTX_INPROC_SERVER, iid_ui_automation,
                         reinterpret_cast<void**>(&automation));
    if (FAILED(created) || automation == nullptr) {
        std::printf("note no UI Automation client here: CoCreateInstance(CUIAutomation): 0x%08lx\n",
                    static_cast<unsigned long>(created));
        return 77;
    }
    using std::chrono::milliseconds;
    Reader reader(automation);
    reader.print_tree(reader.window("Form1"), 0);
    // The focus order: once round the window and one more.
    for (int tab = 1; tab <= 7; ++tab) {
        const std::string focused = reader.follow("tab", press_tab, milliseconds(500));
        std::printf("focus %d %s\n", tab, focused.c_str());
    }

    reader.tab_to("Form1.Command查询");
    // With Qt 6.8 no focus event follows: the outcome is announced.
    reader.follow("query", press_enter, milliseconds(3000), false);
    reader.print_value("Form1.Tgcz");
    std::printf("description Form1.Tgcz %s\n",
                property_text(reader.found("Form1.Tgcz"), full_description_property).c_str());

    reader.tab_to("Form1.Command应用举例");
    reader.follow("open", press_enter, milliseconds(1500));
    reader.print_tree(reader.window("Form应用举例"), 0);
    POINT centre{};
    if (!centre_of(reader.found("Form应用举例.Picture1"), centre)) {
        fail("the picture has no rectangle on the screen");
    }
    const auto double_click_picture = [centre] { double_click(centre); };
    reader.follow("close", double_click_picture, milliseconds(1500));
    // Ends the program as a user does.
    reader.tab_to("Form1.Command退出");
    automation->RemoveAllEventHandlers();
    press_enter();
    return 0;
}
