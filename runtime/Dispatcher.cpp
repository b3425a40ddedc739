#include "Dispatcher.h"

namespace rt {
namespace {

class TCreatorWindow : public vex::TTaskWindow {
protected:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        try {
            return TTaskWindow::HandleWindowMessage(message, wParam, lParam);
        } catch (...) {
            return 0; // the host's loop must not see the runtime's failures
        }
    }
};

// Made once, on the first creating thread, and kept for the life of the module.
TCreatorWindow* gCreator = nullptr;

} // namespace

void InitializeCreatorThread() {
    if (!gCreator)
        gCreator = new TCreatorWindow();
}

bool PostToCreator(vex::TTask& task) {
    return gCreator && gCreator->Post(task);
}

bool CreatorAlive() {
    return gCreator && ::IsWindow(gCreator->WindowHandle());
}

} // namespace rt
