// The debug panel (debug mode only): browser and page controls and a live status box.
#include "MainForm.h"

#include "ui/Dialogs.h"

namespace melodeck {

void TMainForm::BuildDebugPanel() {
    // Built in every mode; FormCreate shows it and starts DebugStat only in debug mode and deletes
    // both otherwise.
    DebugPanel = ui::AppendAligned(new ui::TPanel(this), this, ui::TAlign::alLeft);
    DebugPanel->SetWidth(225);
    DebugPanel->SetAlignWithMargins(true);
    DebugPanel->SetMargins({10, 25, 10, 25});
    DebugPanel->SetColor(RGB(32, 32, 32));
    DebugPanel->Hide();
    DebugStat = new ui::TTimer(this);
    // Every 10 ms the status box below is rebuilt.
    DebugStat->SetInterval(10);
    DebugStat->SetEnabled(false);

    // The helpers add top-aligned controls, which stack in call order, so headings and buttons
    // appear in the order listed below.
    const auto heading = [this](const wchar_t* text) {
        auto* label = ui::AppendAligned(new ui::TLabel(this), DebugPanel, ui::TAlign::alTop);
        label->SetAlignWithMargins(true);
        label->SetMargins({6, 8, 6, 2});
        label->SetCaption(text);
        return label;
    };
    const auto button = [this](const wchar_t* caption, std::function<void()> onClick) {
        auto* b = ui::AppendAligned(new ui::TButton(this), DebugPanel, ui::TAlign::alTop);
        b->SetAlignWithMargins(true);
        b->SetMargins({6, 2, 6, 2});
        b->SetHeight(28);
        b->SetCaption(caption);
        b->OnClick = std::move(onClick);
        return b;
    };
    const auto edit = [this](const wchar_t* text, const wchar_t* hint) {
        auto* e = ui::AppendAligned(new ui::TEdit(this), DebugPanel, ui::TAlign::alTop);
        e->SetAlignWithMargins(true);
        e->SetMargins({6, 2, 6, 2});
        e->SetHeight(26);
        e->SetText(text);
        e->SetTextHint(hint);
        return e;
    };

    heading(L"WebView");
    // Show also restores client alignment, which InitializeWebView lifts while the start page
    // loads.
    button(L"Show", [this] {
        Browser->Show();
        Browser->SetAlign(ui::TAlign::alClient);
        Realign();
    });
    button(L"Hide", [this] { Browser->Hide(); });
    button(L"Navigate home", [this] { NavigateHome(); });
    button(L"Refresh", [this] { Browser->Refresh(); });
    button(L"Blank", [this] { Browser->Navigate(L"about:blank"); });
    heading(L"Panels");
    button(L"Hide", [this] {
        ErrorPane->Hide();
        StartupLogo->Hide();
    });
    heading(L"Navigate");
    auto* address = edit(L"edge://about", L"URL");
    // The edit is captured by pointer and read at click time, so the address typed last is the one
    // used.
    button(L"Go", [this, address] { Browser->Navigate(address->Text()); });
    heading(L"Extensions");
    // One edit serves both buttons: Install passes its text as a folder path, Remove as an
    // extension name.
    auto* path = edit(L"", L"Path");
    button(L"Install ext", [this, path] { Browser->AddExtension(path->Text()); });
    button(L"Remove", [this, path] { Browser->RemoveExtensionByName(path->Text()); });
    button(L"List extensions", [this] {
        std::wstring text;
        for (const auto& name : Browser->GetAllExtensions())
            text += name + L"\r";
        ui::ShowMessage(text);
    });

    // Bottom-aligned, so it stays at the panel's foot below the stacked controls.
    auto* status = ui::AppendAligned(new ui::TLabel(this), DebugPanel, ui::TAlign::alBottom);
    status->SetAlignWithMargins(true);
    status->SetMargins({6, 6, 6, 6});
    status->SetWordWrap(true);
    status->SetHeight(120);
    status->SetFont(ui::FontWith(Font(), 13, Font().Color));
    // The version is formatted once and captured by value; only the navigation state, URL and last
    // error code change per tick.
    const std::wstring version = AppVersion().ToString(true);
    DebugStat->OnTimer = [this, status, version] {
        status->SetCaption(L"Status\nApp ver: " + version + L"\nIsNav: " +
                           (IsNavigating ? L"true" : L"false") + L"\nURL: " + Browser->LocationURL() +
                           L"\nLast ECode: " + std::to_wstring(static_cast<long>(Browser->LastErrorCode())));
    };
}

} // namespace melodeck
