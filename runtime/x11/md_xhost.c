/* Keeps a browser's own X window inside a Wine window, as a window manager would keep a
 * frame's client: reparented at the host's bounds, put back when the browser moves it, shown
 * and hidden, and focused by a click (the button is grabbed, the focus set, the click replayed).
 *
 *   md_xhost PARENT NAME FIFO STATUS
 *
 * PARENT is the Wine window's X window, NAME the title of the browser window to take (the
 * browser opens it for this view). Commands come one a line through the FIFO, which this helper
 * makes: "geometry X Y W H", "show", "hide", "focus", "quit". The end of the FIFO (its writer
 * gone, as when the host is killed) ends the helper too, as does the end of either window.
 * STATUS receives one line once: "taken 0x..." or "failed <why>", written beside and renamed. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { kFindTimeoutMs = 15000, kFindPollMs = 10 };

struct Host {
    Display* display;
    Window parent, browser;
    int x, y, width, height, shown;
};

static const char* gStatusPath;

/* A window that goes between two calls is not an error worth ending for. */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static long long NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void WriteStatus(const char* line) {
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s.part", gStatusPath) >= (int)sizeof temporary)
        return;
    FILE* out = fopen(temporary, "w");
    if (!out)
        return;
    fprintf(out, "%s\n", line);
    if (fclose(out) == 0)
        rename(temporary, gStatusPath);
}

static int HasName(Display* display, Window window, const char* name) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom property = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = NULL;
    int same = 0;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &value) == Success &&
        value) {
        same = type == utf8 && strcmp((const char*)value, name) == 0;
        XFree(value);
    }
    return same;
}

/* The top-level window with this title; None while the browser has not made it. */
static Window FindByName(Display* display, const char* name) {
    Window root = DefaultRootWindow(display), rootReturn, parentReturn, *children = NULL;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count))
        return None;
    for (unsigned int i = count; i-- > 0 && found == None;)
        if (HasName(display, children[i], name))
            found = children[i];
    if (children)
        XFree(children);
    return found;
}

static void Place(struct Host* host) {
    if (host->width > 0 && host->height > 0)
        XMoveResizeWindow(host->display, host->browser, host->x, host->y, (unsigned)host->width,
                          (unsigned)host->height);
}

static void Show(struct Host* host, int shown) {
    host->shown = shown;
    if (shown)
        XMapRaised(host->display, host->browser);
    else
        XUnmapWindow(host->display, host->browser);
}

static void Focus(struct Host* host) {
    XWindowAttributes attributes;
    if (host->shown && XGetWindowAttributes(host->display, host->browser, &attributes) &&
        attributes.map_state == IsViewable)
        XSetInputFocus(host->display, host->browser, RevertToParent, CurrentTime);
}

/* Gives the browser window back to the screen, out of sight, so that the end of the host's
 * window does not take it along. */
static void GiveBack(struct Host* host) {
    XUnmapWindow(host->display, host->browser);
    XReparentWindow(host->display, host->browser, DefaultRootWindow(host->display), -30000, -30000);
    XSync(host->display, False);
}

/* Makes the found window a child of the host's, where the commands so far put it. */
static int Take(struct Host* host, Window browser) {
    host->browser = browser;
    XSelectInput(host->display, host->browser, StructureNotifyMask);
    XSelectInput(host->display, host->parent, StructureNotifyMask);
    XUnmapWindow(host->display, host->browser);
    XReparentWindow(host->display, host->browser, host->parent, host->x, host->y);
    Place(host);
    XGrabButton(host->display, AnyButton, AnyModifier, host->browser, True, ButtonPressMask, GrabModeSync,
                GrabModeAsync, None, None);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(host->display, host->browser, &attributes)) {
        WriteStatus("failed browser window gone");
        return 0;
    }
    Show(host, host->shown);
    XSync(host->display, False);
    char line[64];
    snprintf(line, sizeof line, "taken 0x%lx", (unsigned long)host->browser);
    WriteStatus(line);
    return 1;
}

/* One command line; 0 when the helper is to end. */
static int Command(struct Host* host, const char* line) {
    int x, y, w, h;
    if (sscanf(line, "geometry %d %d %d %d", &x, &y, &w, &h) == 4) {
        host->x = x;
        host->y = y;
        host->width = w;
        host->height = h;
        if (host->browser)
            Place(host);
    } else if (strcmp(line, "show") == 0 || strcmp(line, "hide") == 0) {
        host->shown = line[0] == 's';
        if (host->browser)
            Show(host, host->shown);
    } else if (strcmp(line, "focus") == 0) {
        if (host->browser)
            Focus(host);
    } else if (strcmp(line, "quit") == 0) {
        return 0;
    }
    return 1;
}

/* Reads what the FIFO holds; 0 once its writer has gone or a quit came. */
static int ReadCommands(struct Host* host, int fifo, char* buffer, size_t* held, size_t size) {
    ssize_t got = read(fifo, buffer + *held, size - 1 - *held);
    if (got < 0)
        return errno == EAGAIN || errno == EINTR;
    if (got == 0)
        return 0;
    *held += (size_t)got;
    buffer[*held] = 0;
    char* start = buffer;
    for (char* end; (end = strchr(start, '\n')); start = end + 1) {
        *end = 0;
        if (!Command(host, start))
            return 0;
    }
    *held = strlen(start);
    memmove(buffer, start, *held + 1);
    if (*held == size - 1)
        *held = 0; /* an overlong line is dropped */
    return 1;
}

/* Returns 0 once either window has gone. */
static int HandleEvents(struct Host* host) {
    while (XPending(host->display)) {
        XEvent event;
        XNextEvent(host->display, &event);
        switch (event.type) {
        case ButtonPress:
            /* What a window manager does: a click focuses the window it lands in. */
            XSetInputFocus(host->display, host->browser, RevertToParent, event.xbutton.time);
            XAllowEvents(host->display, ReplayPointer, event.xbutton.time);
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == host->browser &&
                (event.xconfigure.x != host->x || event.xconfigure.y != host->y ||
                 event.xconfigure.width != host->width || event.xconfigure.height != host->height))
                Place(host);
            break;
        case ReparentNotify:
            if (event.xreparent.window == host->browser && event.xreparent.parent != host->parent) {
                XReparentWindow(host->display, host->browser, host->parent, host->x, host->y);
                Place(host);
            }
            break;
        case MapNotify:
            if (event.xmap.window == host->browser && !host->shown)
                XUnmapWindow(host->display, host->browser);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == host->browser) {
                host->browser = None;
                return 0;
            }
            if (event.xdestroywindow.window == host->parent)
                return 0;
            break;
        default:
            break;
        }
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: md_xhost PARENT NAME FIFO STATUS\n");
        return 2;
    }
    /* Whatever the starting process left open (a Wine process's own descriptors) stays with it. */
    closefrom(3);
    gStatusPath = argv[4];
    struct Host host = {0};
    host.parent = (Window)strtoul(argv[1], NULL, 0);
    host.shown = 1;
    unlink(argv[3]);
    if (mkfifo(argv[3], 0600) != 0) {
        WriteStatus("failed no command pipe");
        return 1;
    }
    /* Opened before the host opens its end: its end of file then means the host has gone. */
    const int fifo = open(argv[3], O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        WriteStatus("failed no command pipe");
        return 1;
    }
    host.display = XOpenDisplay(NULL);
    if (!host.display || !host.parent) {
        WriteStatus("failed no display");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);

    char buffer[1024];
    size_t held = 0;
    struct pollfd waits[2] = {{fifo, POLLIN, 0}, {ConnectionNumber(host.display), POLLIN, 0}};
    int running = 1, writerSeen = 0;
    const long long findEnd = NowMs() + kFindTimeoutMs;
    while (running) {
        XFlush(host.display);
        /* Polled while the window is awaited, or the host has not yet opened its end. */
        const int timeout = !host.browser ? kFindPollMs : writerSeen ? -1 : 100;
        if (poll(waits, 2, timeout) < 0 && errno != EINTR)
            break;
        if (waits[0].revents & (POLLIN | POLLHUP)) {
            writerSeen = 1;
            running = ReadCommands(&host, fifo, buffer, &held, sizeof buffer);
        }
        if (running && !host.browser) {
            const Window found = FindByName(host.display, argv[2]);
            if (found != None) {
                running = Take(&host, found);
            } else if (NowMs() >= findEnd) {
                WriteStatus("failed no browser window");
                running = 0;
            }
        }
        if (running && !writerSeen && NowMs() >= findEnd + kFindTimeoutMs)
            running = 0; /* the host never came */
        if (running && host.browser)
            running = HandleEvents(&host);
    }
    if (host.browser)
        GiveBack(&host);
    XCloseDisplay(host.display);
    close(fifo);
    unlink(argv[3]);
    return 0;
}
