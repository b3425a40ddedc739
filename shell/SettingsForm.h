#pragma once
// Melodeck's settings dialog: every change is written at once; there is no Cancel.
#include <functional>

#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace melodeck {

class TMainForm;

class TSettingsForm : public ui::TForm {
public:
    TSettingsForm(TMainForm& mainForm);

    void ApplyStartupShortcut();

    ui::TCheckBox* CheckBox1 = nullptr; // Open at logon
    ui::TCheckBox* CheckBox2 = nullptr; // Start minimized
    ui::TCheckBox* CheckBox3 = nullptr; // Minimize to tray when closed
    ui::TCheckBox* CheckBox4 = nullptr; // Continue playback
    ui::TCheckBox* CheckBox5 = nullptr; // Check for updates once every day
    ui::TTrackBar* TrackBar1 = nullptr;
    ui::TLabel* Label19 = nullptr;
    ui::TLabel* Label12 = nullptr;
    ui::TListBox* ListBox1 = nullptr;
    ui::TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;

    // How the reset ends the process (the tests end only the dialog).
    std::function<void()> EndProcess;

private:
    void BuildLayout();
    void FormCreate();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    TMainForm& FMain;
};

} // namespace melodeck
