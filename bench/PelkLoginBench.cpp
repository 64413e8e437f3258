// The publisher SDK's login dialog: a headless director frame with the
// dialog in the SDK's window over a solid scene and the keyboard up (its
// name field focused), and one typed character from the key to the field's
// redrawn mirror (the text field's edit and the overlay's sync).

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "UIKeyboard.h"
#include "UIKitOverlay.h"
#include "UIWindow.h"
#include "Views/PelkLoginDialog.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall time per headless frame with the SDK login dialog and the keyboard up, and per typed character from "
    "the key to the redrawn field (us)");

using namespace uikit;

struct LoginScreen {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIRect{0, 0, 320, 480});
    std::shared_ptr<PelkLoginDialog> dialog = PelkLoginDialog::create();

    LoginScreen()
    {
        window->setWindowLevel(1);
        window->addSubview(dialog);
        dialog->setDialogCenter();
        window->setVisible(true);
        window->makeKeyWindow();
        dialog->textFieldUsername()->becomeFirstResponder();
    }
    ~LoginScreen()
    {
        dialog->textFieldUsername()->resignFirstResponder();
        window->setVisible(false);
        window->resignKeyWindow();
        UIKeyboard::resetForTests();
    }
};

void BM_LoginDialogFrameWithKeyboard(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{28, 58, 94, 255}));
    director->replaceScene(scene);
    LoginScreen screen;
    UIKitOverlay* overlay = UIKitOverlay::create();
    director->setNotificationNode(overlay);
    director->mainLoop();
    for (auto _ : state) director->mainLoop();
    director->setNotificationNode(nullptr);
}
BENCHMARK(BM_LoginDialogFrameWithKeyboard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_TypedCharacterToRedrawnField(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    LoginScreen screen;
    UIKitOverlay* overlay = UIKitOverlay::create();
    overlay->retain();
    overlay->sync();
    UITextField& field = *screen.dialog->textFieldUsername();
    for (auto _ : state) {
        // Type up to the limit, then delete back: every step is one edit.
        if (field.length() < 15) field.insertText("a", 1);
        else field.setText("");
        overlay->sync();
    }
    state.counters["rebuilt"] = overlay->rebuiltLastSync();
    overlay->release();
}
BENCHMARK(BM_TypedCharacterToRedrawnField)->Unit(benchmark::kMicrosecond);

}  // namespace
