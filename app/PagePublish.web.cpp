#include "PagePublish.h"

#include <emscripten.h>

#include <string>

#include "PageStatus.h"
#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "framework/GlobalWord.h"

namespace {
engine::Application* publishedApp = nullptr;
Game* publishedGame = nullptr;
}  // namespace

void PublishToPage(engine::Application& app, Game* game) {
    publishedApp = &app;
    publishedGame = game;
}

int EndOfMain(int status) {
    if (status != 0) emscripten_force_exit(status);
    return status;
}

extern "C" {

// The status as JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ferris_status() {
    static std::string text;
    text = publishedApp ? PageStatus(publishedApp->GetScene(), publishedGame).dump() : "{}";
    return text.c_str();
}

// The page's CSS safe-area insets, already in drawable pixels.
EMSCRIPTEN_KEEPALIVE void ferris_set_safe_area(int top, int bottom, int left, int right) {
    if (publishedApp) publishedApp->GetWorld().GetScreen().SetSafeAreaInsets(top, bottom, left, right);
}

// The page was hidden (1) or shown again (0): pauses or resumes the game, which saves the park on
// the way out and offers the earnings while away on the way back.
EMSCRIPTEN_KEEPALIVE void ferris_pause(int paused) {
    // A headless run in the page is a simulation: it plays on whether or not the page is seen.
    if (publishedApp && publishedApp->HasDisplay() && !publishedApp->Gl()->IsHeadless())
        publishedApp->SetPaused(paused != 0);
}

// The prefs text that keeps both tabs' changes (see PlayerPrefs::MergeTexts); "" when a text is
// not a store, and the later write wins. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ferris_store_merge_prefs(const char* base, const char* mine,
                                                          const char* theirs) {
    static std::string text;
    text = engine::PlayerPrefs::MergeTexts(base, mine, theirs).value_or("");
    return text.c_str();
}

// Another tab changed the store's files.
EMSCRIPTEN_KEEPALIVE void ferris_store_reread() {
    if (publishedApp) engine::PlayerPrefs::Of(publishedApp->GetWorld())->Reread();
}

// Stores a stage number the way the game's ending does; 1 when the store took it.
EMSCRIPTEN_KEEPALIVE int ferris_store_stage(int stage) {
    if (!publishedApp) return 0;
    engine::PlayerPrefs& store = *engine::PlayerPrefs::Of(publishedApp->GetWorld());
    return store.SetInt(GlobalPlayerPrefKey::CurrentStageNum, stage) ? 1 : 0;
}
}
