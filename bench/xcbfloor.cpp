// xcbfloor: the least a program can do to show N notes on X11. It reads the notes (one per line:
// "x y width height text") and, over one connection, creates a frameless top-level window for each at its
// place, maps them all, and paints each (a yellow sheet and the text in the server's "fixed" font) when the
// server exposes it. No toolkit, no round trip per window. SIGTERM ends it at once.
//
//   xcbfloor notes.txt
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

struct Note {
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
};

std::vector<Note> readNotes(const char* path) {
    std::vector<Note> notes;
    FILE* f = std::fopen(path, "r");
    if (!f) {
        std::perror(path);
        std::exit(1);
    }
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        Note n;
        int used = 0;
        if (std::sscanf(line, "%d %d %d %d %n", &n.x, &n.y, &n.width, &n.height, &used) < 4)
            continue;
        n.text = line + used;
        while (!n.text.empty() && (n.text.back() == '\n' || n.text.back() == '\r'))
            n.text.pop_back();
        notes.push_back(std::move(n));
    }
    std::fclose(f);
    return notes;
}

void setProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                 uint32_t length, const void* data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format, length, data);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xcbfloor notes.txt\n");
        return 2;
    }
    const std::vector<Note> notes = readNotes(argv[1]);
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xcbfloor: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    // All atoms asked for at once: one round trip.
    const char* names[] = {"_NET_WM_PID", "_MOTIF_WM_HINTS"};
    xcb_intern_atom_cookie_t cookies[2];
    for (int i = 0; i < 2; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            atoms[i] = r->atom;
            std::free(r);
        }
    }

    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 5, "fixed");
    const xcb_gcontext_t sheet = xcb_generate_id(c);
    const uint32_t sheetValues[] = {0xffff00};
    xcb_create_gc(c, sheet, screen->root, XCB_GC_FOREGROUND, sheetValues);
    const xcb_gcontext_t ink = xcb_generate_id(c);
    const uint32_t inkValues[] = {screen->black_pixel, 0xffff00, font};
    xcb_create_gc(c, ink, screen->root, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, inkValues);

    const uint32_t pid = uint32_t(getpid());
    const char wmClass[] = "xcbfloor\0xcbfloor";
    // flags (decorations), functions, decorations (none), input mode, status
    const uint32_t motifHints[5] = {2, 0, 0, 0, 0};
    std::unordered_map<xcb_window_t, const Note*> windows;
    for (const Note& n : notes) {
        const xcb_window_t w = xcb_generate_id(c);
        // No background: the window shows what the program paints, like a toolkit's window.
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, int16_t(n.x), int16_t(n.y),
                          uint16_t(n.width), uint16_t(n.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
        setProperty(c, w, atoms[0], XCB_ATOM_CARDINAL, 32, 1, &pid);
        setProperty(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
        setProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 4, "note");
        setProperty(c, w, atoms[1], atoms[1], 32, 5, motifHints);
        // The place is the user's choice (USPosition, USSize): the window manager keeps it.
        uint32_t sizeHints[18] = {1 | 2, uint32_t(n.x), uint32_t(n.y), uint32_t(n.width), uint32_t(n.height)};
        setProperty(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        xcb_map_window(c, w);
        windows[w] = &n;
    }
    xcb_flush(c);

    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        if ((e->response_type & 0x7f) == XCB_EXPOSE) {
            auto* x = reinterpret_cast<xcb_expose_event_t*>(e);
            auto found = windows.find(x->window);
            if (x->count == 0 && found != windows.end()) {
                const Note& n = *found->second;
                const xcb_rectangle_t all = {0, 0, uint16_t(n.width), uint16_t(n.height)};
                xcb_poly_fill_rectangle(c, x->window, sheet, 1, &all);
                // "fixed" is 6 pixels wide: one line per width of the sheet.
                const size_t perLine = std::max(1, (n.width - 8) / 6);
                int y = 16;
                for (size_t at = 0; at < n.text.size(); at += perLine, y += 14) {
                    const std::string part = n.text.substr(at, std::min<size_t>(perLine, 255));
                    xcb_image_text_8(c, uint8_t(part.size()), x->window, ink, 4, int16_t(y), part.c_str());
                }
                xcb_flush(c);
            }
        }
        std::free(e);
    }
    xcb_disconnect(c);
    return 0;
}
