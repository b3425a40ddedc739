// Sweepkit started to its Welcome page in view (the first slide ended) against a bare Win32
// window of the same client size started and painted by this program, measured in the same
// run: the median of several starts of each, and their ratio.
#include "../tests/uninstaller/FakeInstall.h"
#include "../tests/uninstaller/WizardDriver.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Both the bare window's paint handler and BareToPainted's poll use this colour, so changing it
// here changes both. The poll compares the screen pixel for exact equality, so the colour must
// read back from the screen unchanged.
constexpr COLORREF kPaint = RGB(255, 84, 112);
// With an odd count, Median returns a real middle value: for 5 runs it is the third of the sorted
// times (index 5 / 2 = 2).
constexpr int kRounds = 5;

// WM_DESTROY posts the quit message, which ends the GetMessageW loop in RunBareWindow, so the
// child process started with "bare" exits after BareToPainted posts WM_CLOSE.
LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        HBRUSH brush = ::CreateSolidBrush(kPaint);
        ::FillRect(dc, &ps.rcPaint, brush);
        ::DeleteObject(brush);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// The reference: a plain window, 734 x 461 inside, filled with one colour.
int RunBareWindow() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = BareProc;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = L"WizardBenchBare";
    ::RegisterClassW(&cls);
    // AdjustWindowRect enlarges the rectangle by the caption and frame of the same style, so the
    // client area is exactly 734 x 461, like the toolkit form.
    RECT r{0, 0, 734, 461};
    ::AdjustWindowRect(&r, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE);
    HWND window =
        ::CreateWindowW(L"WizardBenchBare", L"Bare window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, cls.hInstance, nullptr);
    ::ShowWindow(window, SW_SHOWNORMAL);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and the loop stops on either.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

// The pixel is read from the screen's device context, not the window's. It therefore shows what is
// actually visible at that point, including any window that covers it.
COLORREF ScreenPixel(HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, client.x, client.y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A single start is timed at two points from the same clock origin. The time until the wizard
// window exists goes into shown, and the time until the Welcome page is in view is returned. The
// wizard is then closed and its exit awaited, so the next round starts clean.
double SweepkitToWelcome(std::vector<double>& shown) {
    fake::FakeInstall install;
    const auto start = std::chrono::steady_clock::now();
    wizardtest::TWizardRun run(L"");
    run.Window(60000);
    shown.push_back(Since(start));
    if (!run.WaitForPage(wizardtest::kWelcome, 60000))
        std::printf("(the Welcome page did not show)\n");
    const double seconds = Since(start);
    ::PostMessageW(run.Window(0), WM_SYSCOMMAND, SC_CLOSE, 0);
    run.WaitForExit();
    return seconds;
}

// Starts this program again with the "bare" argument and measures until its window is visible and
// painted. The clock also covers the process launch, as it does for the wizard.
double BareToPainted(const std::wstring& self) {
    const auto start = std::chrono::steady_clock::now();
    vex::UniqueKernelHandle process = testsupport::StartProcess(L"\"" + self + L"\" bare");
    HWND window = nullptr;
    const DWORD pid = ::GetProcessId(process.get());
    wizardtest::WaitFor(
        [&] {
            // Every window of the class is checked against the child's process id. A window left
            // over from an earlier round still closing is therefore never taken for this one.
            window = nullptr;
            for (HWND w = ::FindWindowW(L"WizardBenchBare", nullptr); w;
                 w = ::FindWindowExW(nullptr, w, L"WizardBenchBare", nullptr)) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(w, &owner);
                if (owner == pid)
                    window = w;
            }
            // (367, 230) is the client centre: 734 / 2 = 367 and 461 / 2 = 230 in integer
            // division. Only a finished paint makes it show kPaint.
            return window && ::IsWindowVisible(window) && ScreenPixel(window, {367, 230}) == kPaint;
        },
        60000);
    const double seconds = Since(start);
    if (window)
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.get(), 10000);
    return seconds;
}

// Takes the vector by value, so sorting leaves the caller's order untouched. With an even count it
// returns the upper of the two middle values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The child side of BareToPainted: in this mode the program only shows the reference window
    // and returns when it closes.
    if (argc > 1 && std::string(argv[1]) == "bare")
        return RunBareWindow();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t self[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::vector<double> sweepkit, shown, bare;
    // Bare and wizard starts alternate within each round. A slow phase of the machine then affects
    // both series rather than just one.
    for (int i = 0; i < kRounds; ++i) {
        bare.push_back(BareToPainted(self));
        sweepkit.push_back(SweepkitToWelcome(shown));
    }
    // The ratio is wizard-to-Welcome over bare-to-painted. It prints 0 if the bare median is not
    // positive, which avoids dividing by zero.
    const double s = Median(sweepkit), b = Median(bare);
    std::printf("starts: %d of each (medians)\nsweepkit to its window shown: %.3f s\n"
                "sweepkit to its Welcome page in view: %.3f s\nbare window to painted: %.3f s\nratio: %.2f\n",
                kRounds, Median(shown), s, b, b > 0 ? s / b : 0.0);
    return 0;
}
