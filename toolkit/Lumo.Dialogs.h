#pragma once
// The toolkit's ready-made modal dialogs. A dialog is a plain object: each execution builds a
// fresh dialog form, fills it with toolkit controls, runs it modally, records the pressed button
// and frees the form. `FXBaseDialog` (caption, parent, placement, size) < `FXButtonedDialog`
// (the button row) < `FXHeaderedDialog` (title and wrapped text) < `FXModalDialog` (standard
// buttons, modal result) and `FXIconDialog` (a status icon, the pressed button's index).
#include "toolkit/DialogRules.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/StandardIconRules.h"
#include "ui/Graphics.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class FXBaseDialog;
class FXButton;
class FXPanel;

// The form a dialog builds; Enter and Esc reach the dialog that built it.
class FXDialogComponentForm : public FXDialogForm {
public:
    FXDialogComponentForm(FXBaseDialog* dialog, ui::TForm* parent);
    FXBaseDialog* Dialog() const { return FDialog; }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::wstring AccessibleDescription() const override;

private:
    FXBaseDialog* FDialog;
};

class FXBaseDialog {
public:
    FXBaseDialog() = default;
    explicit FXBaseDialog(ui::TForm* parent) : Parent(parent) {}
    virtual ~FXBaseDialog();
    FXBaseDialog(const FXBaseDialog&) = delete;
    FXBaseDialog& operator=(const FXBaseDialog&) = delete;

    std::wstring TitlebarText;
    bool TitlebarIcon = false;
    // A close button and system menu on the title bar.
    bool TitlebarClose = false;
    ui::TForm* Parent = nullptr;
    FXDialogFlags Flags;
    SIZE ContentPadding{20, 5};

    // The dialog form, during an execution only.
    FXDialogComponentForm* Form() const { return FForm.get(); }
    // Enter (IDOK) or Esc (IDCANCEL) on the form; true when the dialog acted on it.
    virtual bool DialogKey(WORD command);
    // What a screen reader reads of the dialog beyond its caption.
    virtual std::wstring SpokenText() const { return {}; }

protected:
    virtual void Run();
    virtual void ResolveParent();
    virtual void BuildForm();
    virtual ui::TModalResult ShowForm();
    virtual void AfterShow() {}
    virtual void FreeForm();
    virtual FXDialogSize GetDialogSize();
    virtual ui::TRect GetContentArea();

    std::unique_ptr<FXDialogComponentForm> FForm;
    ui::TForm* FActualParent = nullptr;
    ui::TRect FActualClient, FActualContents, FUnusedContents;
};

class FXButtonedDialog : public FXBaseDialog {
public:
    using FXBaseDialog::FXBaseDialog;

    void AddButton(const std::wstring& Text, const std::wstring& FontIcon, bool Highlighed, std::int32_t Tag);
    void RemoveButton(int Index);
    void ClearButtons();
    // The button pressed in the last execution, -1 when it closed otherwise.
    int ClickedButton() const { return FClickedButton; }

    int ButtonSpacing = 10;
    int ButtonWidth = 110;
    int ButtonHeight = 35;
    types::FXLayout ButtonAlignment = types::FXLayout::Ending;
    bool ButtonDynamicSizing = false;

    bool DialogKey(WORD command) override;

protected:
    FXDialogButtonInfo Button(int Index) const;
    void SetButton(int Index, const FXDialogButtonInfo& info);
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    int ButtonDefault = -1;
    int ButtonCancel = -1;

    virtual void ButtonClicked(int Index);
    virtual FXDialogSize GetBodySize();
    void BuildForm() override;
    ui::TModalResult ShowForm() override;
    FXDialogSize GetDialogSize() override;
    std::vector<int> ButtonWidths();
    int RowWidth();

    std::vector<FXDialogButtonInfo> FButtons;
    FXPanel* FPanelOfButtons = nullptr;
    std::vector<FXButton*> FButtonControls;
    int FClickedButton = -1;
    std::int32_t FClickedButtonTag = 0;
};

class FXHeaderedDialog : public FXButtonedDialog {
public:
    FXHeaderedDialog();
    explicit FXHeaderedDialog(ui::TForm* parent);

    std::wstring Title;
    std::wstring Text;
    ui::TFont TitleFont;
    ui::TFont TextFont;

    std::wstring SpokenText() const override;

protected:
    FXDialogSize GetBodySize() override;
    void BuildForm() override;
};

class FXModalDialog : public FXHeaderedDialog {
public:
    FXModalDialog();
    explicit FXModalDialog(ui::TForm* parent);

    FXMsgButtons Buttons{FXMsgButton::mbOK};
    std::array<std::wstring, MsgButtonKindCount> ButtonLabels;

    // The modal result of the pressed button's kind; closed without a button (close button,
    // Alt+F4, Esc): 2, as a cancelled message box gives.
    int Execute();
};

class FXIconDialog : public FXHeaderedDialog {
public:
    using FXButtonedDialog::Button;
    using FXButtonedDialog::ButtonCancel;
    using FXButtonedDialog::ButtonCount;
    using FXButtonedDialog::ButtonDefault;
    using FXButtonedDialog::SetButton;
    using FXHeaderedDialog::FXHeaderedDialog;

    FXDialogKind Kind = FXDialogKind::Information;
    int IconSize = 50;

    // The index of the pressed button in the list, -1 when the dialog closed otherwise.
    int Execute();

protected:
    FXDialogSize GetBodySize() override;
    ui::TRect GetContentArea() override;
    void BuildForm() override;
};

} // namespace lumo
