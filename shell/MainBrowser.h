#pragma once
// The shell's browser control: autoplay allowed, scripts that the caller waits for.
#include <string>

#include "browser/Edge2.h"

namespace melodeck {

class TMainBrowser : public browser::TCustomEdgeBrowser {
public:
    explicit TMainBrowser(ui::TComponent* owner);

    // Runs the script and waits (pumping messages) for its JSON result; false after timeoutMs.
    bool ExecuteScriptAwait(const std::wstring& script, std::wstring& resultJson, int timeoutMs);
    void OpenDevTools();
};

} // namespace melodeck
