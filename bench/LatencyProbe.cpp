// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key to screen in the real program: presses F3 (whole system) and F4 (near
// view) in turn through XTest and polls a small box of the screen until it
// shows the picture of the view just asked for. Prints every time and the
// median.
//
// Usage: kestravo_latency_probe [PRESSES]
// Runs on $DISPLAY, against whatever window has the keyboard. First it learns
// both pictures: each key is pressed once, the screen is read after a pause,
// and the box is the 32 x 32 square lowest on the screen (then rightmost)
// whose pixels differ most between the two views, so that it is among the
// last pixels a full redraw brings to the screen.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBox = 32;

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Picture grab(Display *display, Window root, int x, int y, int width, int height)
{
    Picture picture;
    XImage *image = XGetImage(display, root, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            picture.pixels[std::size_t(row) * std::size_t(width) + std::size_t(column)] =
                XGetPixel(image, column, row) & 0xffffffu;
    }
    XDestroyImage(image);
    return picture;
}

void pressKey(Display *display, KeyCode key)
{
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

bool sameBox(const Picture &a, const Picture &b)
{
    return a.pixels == b.pixels;
}

} // namespace

int main(int argc, char **argv)
{
    const int presses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "the display has no XTest\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_F3), XKeysymToKeycode(display, XK_F4)};
    const auto settle = std::chrono::milliseconds(800);

    // Both views once, read whole.
    Picture views[2];
    for (int k = 0; k < 2; ++k) {
        pressKey(display, keys[k]);
        std::this_thread::sleep_for(settle);
        views[k] = grab(display, root, 0, 0, screenWidth, screenHeight);
    }
    int boxX = -1, boxY = -1, bestDiffering = 0;
    for (int y = 0; y + kBox <= screenHeight; y += kBox) {
        for (int x = 0; x + kBox <= screenWidth; x += kBox) {
            int differing = 0;
            for (int row = y; row < y + kBox; ++row) {
                for (int column = x; column < x + kBox; ++column)
                    differing += views[0].at(column, row) != views[1].at(column, row);
            }
            // The lowest box with a clear difference, then the one with most.
            if (differing >= 16 && (y > boxY || differing > bestDiffering)) {
                if (y > boxY)
                    bestDiffering = 0;
                if (differing > bestDiffering) {
                    boxX = x;
                    boxY = y;
                    bestDiffering = differing;
                }
            }
        }
    }
    if (boxX < 0) {
        std::fprintf(stderr, "F3 and F4 show the same picture: is the program focused?\n");
        return 1;
    }
    Picture boxes[2];
    for (int k = 0; k < 2; ++k) {
        boxes[k].width = boxes[k].height = kBox;
        for (int row = 0; row < kBox; ++row) {
            for (int column = 0; column < kBox; ++column)
                boxes[k].pixels.push_back(views[k].at(boxX + column, boxY + row));
        }
    }
    std::printf("box %dx%d at %d,%d (%d pixels differ)\n", kBox, kBox, boxX, boxY, bestDiffering);

    // The second view is on the screen now; F3 comes next.
    std::vector<double> times;
    for (int i = 0; i < presses; ++i) {
        const int k = i % 2;
        // A pause of varying length, so that the presses fall at every phase
        // of whatever the program and the server do in the background.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + (i * 37) % 100));
        const Clock::time_point start = Clock::now();
        pressKey(display, keys[k]);
        bool shown = false;
        while (Clock::now() - start < std::chrono::seconds(3)) {
            if (sameBox(grab(display, root, boxX, boxY, kBox, kBox), boxes[k])) {
                shown = true;
                break;
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!shown) {
            std::fprintf(stderr, "press %d: the new view did not appear within 3 s\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    XCloseDisplay(display);

    for (std::size_t i = 0; i < times.size(); ++i)
        std::printf("%s%.2f", i == 0 ? "times (ms):" : " ", times[i]);
    std::printf("\n");
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("key to screen: median %.2f ms, min %.2f ms, max %.2f ms over %zu presses\n", median, sorted.front(),
                sorted.back(), n);
    return 0;
}
