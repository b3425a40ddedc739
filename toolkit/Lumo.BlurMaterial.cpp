/*
 * Captures the desktop wallpaper or the whole virtual screen into one process-wide set of GDI+
 * bitmaps, blurs each copy by shrinking, Gaussian-blurring and enlarging it, and paints the slice
 * that lies behind each blur control. Images() holds those bitmaps, a fingerprint of the wallpaper
 * file and the time of the last capture. SyncroniseImage compares these and calls CaptureWallpaper
 * or CaptureScreenshot only when something changed, while RebuildImage always captures. While a
 * capture runs, the Capturing flag is set and PaintBuffer falls back to the plain background. A
 * control resyncs when its handle is created, when its version changes, on form moves in Automatic
 * mode, and on each tick of its timer, which SetRefreshMode switches on for Timer mode.
 */
#include "Lumo.BlurMaterial.h"

#include "common/PaintScope.h"
#include "common/ScopeExit.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.Registry.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Gdiplus.h"
#include "ui/Timers.h"

#include <span>
#include <stdexcept>

namespace lumo {
namespace {

using BitmapPtr = std::unique_ptr<Gdiplus::Bitmap>;

// The pictures every blur control of the process shares.
struct FXBlurImages {
    // Each is null until its first capture, and again after a capture whose copy failed.
    BitmapPtr WallpaperBlurred, Wallpaper, Screenshot;
    // Last-write time and size of the wallpaper file at the last wallpaper capture;
    // SyncroniseImage compares a fresh reading against it.
    FXWallpaperFingerprint Fingerprint;
    // Stays false until the first wallpaper capture, so the first sync of a wallpaper version
    // always captures.
    bool HaveFingerprint = false;
    // GetTickCount64 milliseconds of the latest capture of either kind, so a wallpaper capture
    // also restarts the screenshot interval that ScreenshotDue measures.
    std::int64_t LastCapture = 0;
    // Set only for the length of a capture; PaintBuffer reads it to avoid drawing a bitmap that is
    // being replaced.
    bool Capturing = false;
    // Counts capture attempts, so a failed copy is counted too.
    int Screenshots = 0;
};

// A function-local static, built on first use and shared by every FXBlurMaterial in the process.
FXBlurImages& Images() {
    static FXBlurImages images;
    return images;
}

// Bounding rectangle of all monitors in screen coordinates. Left and top go negative when a
// monitor lies left of or above the primary: a 1920-wide monitor on the left gives x = -1920, and
// a width of 3840 gives right = 1920.
RECT VirtualDesktop() {
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// A window's DC with its frame (GetWindowDC), or the screen's, released as it was got.
class TSourceDC {
public:
    // A window's DC starts at the window's top-left corner and includes the frame; a null window
    // yields the screen DC. ReleaseDC is later given the same window handle that was used to get
    // the DC.
    explicit TSourceDC(HWND window)
        : FWindow(window), FDC(window ? ::GetWindowDC(window) : ::GetDC(nullptr)) {}
    ~TSourceDC() {
        if (FDC)
            ::ReleaseDC(FWindow, FDC);
    }
    // Copying is deleted because each copy would release the same DC.
    TSourceDC(const TSourceDC&) = delete;
    TSourceDC& operator=(const TSourceDC&) = delete;
    HDC get() const { return FDC; }
    explicit operator bool() const { return FDC != nullptr; }

private:
    HWND FWindow;
    HDC FDC;
};

// A 24-bit copy of a window's DC area (the screen's when window is null).
BitmapPtr CopyFrom(HWND window, const RECT& area) {
    // The area is in screen coordinates; an empty or inverted area yields null.
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    const TSourceDC source(window);
    if (!source)
        return nullptr;
    vex::UniqueMemoryDC memory(::CreateCompatibleDC(source.get()));
    vex::UniqueBitmap bitmap(::CreateCompatibleBitmap(source.get(), width, height));
    if (!memory || !bitmap)
        return nullptr;
    {
        // The inner scope ends the selection into the memory DC before GDI+ reads the HBITMAP
        // below.
        vex::TSelectScope selected(memory.get(), bitmap.get());
        ::BitBlt(memory.get(), 0, 0, width, height, source.get(), window ? 0 : area.left,
                 window ? 0 : area.top, SRCCOPY);
    }
    // The copy is redrawn into 24-bit RGB because Blur throws on any other pixel format.
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat24bppRGB);
    Gdiplus::Bitmap screen(bitmap.get(), nullptr);
    Gdiplus::Graphics g(copy.get());
    g.DrawImage(&screen, 0, 0, width, height);
    return copy;
}

// Scaled down by d, blurred there and scaled back up over the source.
void Blur(Gdiplus::Bitmap& bitmap, double radius, int scaleDown) {
    // Every bitmap that CopyFrom returns already has this format.
    if (bitmap.GetPixelFormat() != PixelFormat24bppRGB)
        throw std::invalid_argument("GaussianBlur only works for 24-bit bitmaps");
    const int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
    // BlurWorkingSize derives the reduced size from the scale-down factor. Blurring at that size
    // makes the effective radius larger in full-size pixels.
    const FXScaledSize small = BlurWorkingSize(width, height, scaleDown);
    Gdiplus::Bitmap work(small.Width, small.Height, PixelFormat24bppRGB);
    {
        Gdiplus::Graphics g(&work);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQuality);
        g.DrawImage(&bitmap, 0, 0, small.Width, small.Height);
    }
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, small.Width, small.Height);
    // If the lock fails, the blur is skipped and the source bitmap keeps its original, unblurred
    // pixels.
    if (work.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB,
                      &data) != Gdiplus::Ok)
        return;
    // The span covers Stride × Height bytes. The stride can exceed Width × 3 because rows are
    // padded: a width of 101 needs 303 bytes per row and gets a stride of 304.
    GaussianBlur(std::span(static_cast<std::uint8_t*>(data.Scan0),
                           static_cast<std::size_t>(data.Stride) * static_cast<std::size_t>(small.Height)),
                 small.Width, small.Height, data.Stride, 24, radius);
    work.UnlockBits(&data);
    // Bicubic interpolation with half-pixel offset enlarges the small blurred image over every
    // pixel of the original without shifting it by half a pixel.
    Gdiplus::Graphics g(&bitmap);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(&work, 0, 0, width, height);
}

// Takes the first wallpaper candidate file that exists and returns its write time and size. If no
// candidate exists, the result is value-initialised.
FXWallpaperFingerprint WallpaperFingerprint() {
    const std::wstring key =
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    // The AppData value can hold environment variables; it is replaced by its expansion only when
    // ExpandEnvironmentStringsW succeeds.
    std::wstring appData = FXQuickReg::GetStringValue(key, L"AppData");
    wchar_t expanded[MAX_PATH]{};
    if (!appData.empty() && ::ExpandEnvironmentStringsW(appData.c_str(), expanded, MAX_PATH))
        appData = expanded;
    for (const std::wstring& file : WallpaperCandidates(appData, GetWindowsVersion())) {
        WIN32_FILE_ATTRIBUTE_DATA info{};
        if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info))
            continue;
        // FILETIME and the file size each come as two 32-bit halves, which are joined into 64-bit
        // values.
        return {static_cast<std::int64_t>(
                    ULARGE_INTEGER{{info.ftLastWriteTime.dwLowDateTime, info.ftLastWriteTime.dwHighDateTime}}
                        .QuadPart),
                static_cast<std::int64_t>(ULARGE_INTEGER{{info.nFileSizeLow, info.nFileSizeHigh}}.QuadPart)};
    }
    return {};
}

// The wallpaper is copied twice: one copy is kept as is and the other is blurred in place. The
// fingerprint and capture time are stored even when no copy was made, so a failed capture is
// retried only when the wallpaper file changes.
void CaptureWallpaper() {
    FXBlurImages& images = Images();
    images.Capturing = true;
    // The guard resets Capturing even when Blur throws.
    const auto done = vex::ScopeExit([&images] { images.Capturing = false; }); // also when it fails
    // The desktop window that shows the wallpaper carries the title "Program Manager".
    const HWND desktop = ::FindWindowW(nullptr, L"Program Manager");
    RECT area{};
    if (desktop && ::GetWindowRect(desktop, &area)) {
        images.Wallpaper = CopyFrom(desktop, area);
        images.WallpaperBlurred = CopyFrom(desktop, area);
        if (images.WallpaperBlurred)
            Blur(*images.WallpaperBlurred, WallpaperBlurRadius, WallpaperScaleDown);
    }
    images.Fingerprint = WallpaperFingerprint();
    images.HaveFingerprint = true;
    images.LastCapture = static_cast<std::int64_t>(::GetTickCount64());
}

void CaptureScreenshot() {
    FXBlurImages& images = Images();
    images.Capturing = true;
    const auto done = vex::ScopeExit([&images] { images.Capturing = false; });
    // The screenshot spans the whole virtual desktop, so PaintBuffer can index it by screen
    // position minus the desktop's top-left corner.
    images.Screenshot = CopyFrom(nullptr, VirtualDesktop());
    if (images.Screenshot)
        Blur(*images.Screenshot, ScreenshotBlurRadius, ScreenshotScaleDown);
    ++images.Screenshots;
    images.LastCapture = static_cast<std::int64_t>(::GetTickCount64());
}

// FXBlurVersion::None and any other value map to null.
Gdiplus::Bitmap* ImageOf(FXBlurVersion version) {
    FXBlurImages& images = Images();
    switch (version) {
    case FXBlurVersion::WallpaperBlurred:
        return images.WallpaperBlurred.get();
    case FXBlurVersion::Wallpaper:
        return images.Wallpaper.get();
    case FXBlurVersion::Screenshot:
        return images.Screenshot.get();
    default:
        return nullptr;
    }
}

} // namespace

// The control is 150 by 200 pixels by default. UpdateColors runs last so that FDrawColors is
// filled before the first paint.
FXBlurMaterial::FXBlurMaterial(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXColorSet>(this)), FTick(std::make_unique<ui::TTimer>(nullptr)) {
    FCustomColors->SetColor(1, 16777215);
    FCustomColors->SetColor(3, 0);
    SetTabStop(false);
    SetBounds(Left(), Top(), 150, 200);
    FTick->SetInterval(1);
    FTick->OnTimer = [this] { SyncroniseImage(); };
    UpdateColors();
}

FXBlurMaterial::~FXBlurMaterial() = default;

bool FXBlurMaterial::HasImage(FXBlurVersion version) {
    return ImageOf(version) != nullptr;
}

int FXBlurMaterial::ScreenshotCount() {
    return Images().Screenshots;
}

// Until the control is Ready, only the value is stored; HandleCreated performs the first sync
// later.
void FXBlurMaterial::SetVersion(FXBlurVersion value) {
    if (value == FVersion)
        return;
    FVersion = value;
    if (Ready())
        SyncroniseImage();
}

// In Automatic mode, refreshing relies on FXM_FORMMOVED in WndProc rather than on the timer.
void FXBlurMaterial::SetRefreshMode(FXGlassRefreshMode value) {
    FRefreshMode = value;
    FTick->SetEnabled(value == FXGlassRefreshMode::Timer);
}

// Wallpaper versions re-read the file attributes on every call. The screenshot version lets
// ScreenshotDue decide from whether a screenshot exists, the last capture time and the current
// time. A redraw follows even when nothing was recaptured.
void FXBlurMaterial::SyncroniseImage() {
    FXBlurImages& images = Images();
    switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred:
    case FXBlurVersion::Wallpaper:
        if (!images.HaveFingerprint || WallpaperFingerprint() != images.Fingerprint)
            CaptureWallpaper();
        break;
    case FXBlurVersion::Screenshot:
        if (ScreenshotDue(images.Screenshot != nullptr, images.LastCapture,
                          static_cast<std::int64_t>(::GetTickCount64())))
            CaptureScreenshot();
        break;
    default:
        break;
    }
    Redraw();
}

// With FXBlurVersion::None, nothing is captured and the control only redraws.
void FXBlurMaterial::RebuildImage() {
    if (FVersion == FXBlurVersion::Screenshot)
        CaptureScreenshot();
    else if (FVersion != FXBlurVersion::None)
        CaptureWallpaper();
    Redraw();
}

void FXBlurMaterial::UpdateColors() {
    // Enabled custom colours replace the theme colours entirely, picked for the current light or
    // dark theme.
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
        return;
    }
    FDrawColors->SetAccent(ThemeManager().AccentColor());
    FDrawColors->SetBackGround(ThemeManager().DarkTheme() ? 0 : 16777215);
}

TColor FXBlurMaterial::Background() {
    return FDrawColors->BackGround();
}

void FXBlurMaterial::HandleCreated() {
    FXWindowsControl::HandleCreated();
    // Runs after the base so that the handle exists for the capture and the Redraw.
    SyncroniseImage();
}

LRESULT FXBlurMaterial::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only Automatic mode reacts to form moves, and every message still reaches the base WndProc.
    if (message == FXM_FORMMOVED && FRefreshMode == FXGlassRefreshMode::Automatic && Ready())
        SyncroniseImage();
    return FXWindowsControl::WndProc(message, wParam, lParam);
}

void FXBlurMaterial::PaintBuffer() {
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    // While a capture runs, no bitmap is used and the plain background is drawn instead.
    Gdiplus::Bitmap* image = Images().Capturing ? nullptr : ImageOf(FVersion);
    if (image && HandleAllocated()) {
        // The part of the picture that lies where the control is on the screen.
        POINT origin{0, 0};
        ::ClientToScreen(Handle(), &origin);
        const RECT desktop = VirtualDesktop();
        // The source offset is the control's screen position minus the virtual desktop origin:
        // with the desktop's left edge at -1920 and the control at screen x 100, the offset x is
        // 2020.
        const int x = origin.x - desktop.left, y = origin.y - desktop.top;
        canvas.Graphics().DrawImage(image, Gdiplus::Rect(0, 0, Width(), Height()), x, y, Width(), Height(),
                                    Gdiplus::UnitPixel);
        if (EnableTinting) {
            // Masking with 0xFF keeps alpha in 0..255, so an opacity of 300 becomes 44.
            const int alpha = (ThemeManager().DarkTheme() ? DarkTintOpacity : WhiteTintOpacity) & 0xFF;
            Gdiplus::SolidBrush tint(GdiColor(FDrawColors->BackGround(), static_cast<BYTE>(alpha)));
            // The tint reaches one pixel past every edge of the control.
            canvas.Graphics().FillRectangle(&tint, -1, -1, Width() + 2, Height() + 2);
        }
    } else {
        canvas.FillRect({0, 0, Width(), Height()}, static_cast<ui::TColor>(FDrawColors->BackGround()));
    }
    FXWindowsControl::PaintBuffer();
}

} // namespace lumo
