// The grid framework's tables of each kind in one window, for trying them by hand.
#include "grid_demo.h"

#include <platform/ui/app.h>

namespace {

class GridDemoApp : public platform::ui::App {
public:
    GridDemoApp() : App("Grid demo") {}
    bool OnInit() override {
        if (!App::OnInit()) return false;
        grid_demo::create_grid_demo();
        return true;
    }
    int OnExit() override {
        delete wxDocManager::GetDocumentManager();
        return App::OnExit();
    }
};

} // namespace

wxIMPLEMENT_APP(GridDemoApp);
