/*
 * Plants a text as the store's file, opens a store on it and compares the result with what
 * PlayerPrefsText makes of the same text. The checks follow the store's life: opening, reading,
 * setting aside damage, changing the stage, opening again. Their order matters, because the change
 * rewrites the file that the earlier checks look at. The first broken promise ends the run.
 */
#include "StageStoreTrial.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/app/PlayerPrefs.h"
#include "engine/app/PlayerPrefsText.h"
#include "engine/core/RegularFile.h"
#include "framework/GlobalWord.h"
#include "game/MuteToggle.h"

namespace {
using Settings = std::map<std::string, int>;

// Every byte of the file; empty when there is none.
std::string Contents(const std::string& path) {
    const engine::Result<std::string> text = engine::ReadRegularFile(path);
    return text ? *text : std::string();
}

// Which of `expected` the store does not hold as expected; empty when all.
std::string Missing(const engine::PlayerPrefs& store, const Settings& expected) {
    // Asks only for the expected keys; a setting too many shows up in CheckFile, which compares
    // the whole maps.
    for (const auto& [key, value] : expected)
        if (store.GetInt(key) != value) return "the setting \"" + key + "\" is not " + std::to_string(value);
    return "";
}

// The file a store left at `path` must hold exactly `expected`.
std::string CheckFile(const std::string& path, const Settings& expected) {
    const engine::PlayerPrefsText written = engine::PlayerPrefsText::Parse(Contents(path));
    // Damage is tested first, since a damaged text can still yield values that match.
    if (!written.damage.empty()) return "the store wrote a damaged file (" + written.damage + ")";
    if (written.values != expected) return "the store's file does not hold its settings";
    return "";
}
}  // namespace

// The path is built from the member, as the parameter has been moved from by then; this relies on
// _folder being declared before _path.
StageStoreTrial::StageStoreTrial(std::string folder)
    : _folder(std::move(folder)), _path(_folder + "/prefs.txt") {}

StageStoreTrial::Outcome StageStoreTrial::Run(const std::string& text) const {
    std::error_code ignored;
    // Clears what an earlier run left, such as its ".corrupt" file, which could otherwise pass for
    // this run's.
    std::filesystem::remove_all(_folder, ignored);
    std::filesystem::create_directories(_folder, ignored);
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the bytes are written out before the store opens the file.
    std::ofstream(_path, std::ios::binary) << text;
    // A text of exactly MaxBytes is still parsed; one byte more and no setting is expected to
    // survive.
    const bool tooLarge = text.size() > engine::PlayerPrefs::MaxBytes;
    const engine::PlayerPrefsText expected =
        tooLarge ? engine::PlayerPrefsText{{}, "too large"} : engine::PlayerPrefsText::Parse(text);
    Outcome outcome{expected.damage, ""};
    auto fault = [&outcome](const std::string& what) {
        outcome.fault = what;
        return outcome;
    };

    engine::PlayerPrefs store(_path);
    if (store.InMemoryOnly()) return fault("a regular file of the store's own was not used");
    if (const std::string missing = Missing(store, expected.values); !missing.empty()) return fault(missing);
    const int stage = store.GetInt(GlobalPlayerPrefKey::CurrentStageNum, 1,
                                   GlobalPlayerPrefKey::FirstStageNum, GlobalPlayerPrefKey::LastStageNum);
    if (stage < GlobalPlayerPrefKey::FirstStageNum || stage > GlobalPlayerPrefKey::LastStageNum)
        return fault("the stage read is outside the stages");
    if (const int muted = store.GetInt(MuteToggle::PrefsKey, 0, 0, 1); muted != 0 && muted != 1)
        return fault("the sound setting read is neither on nor off");
    if (expected.damage.empty()) {
        if (Contents(_path) != text) return fault("a store that reads was changed by opening it");
    } else {
        if (Contents(_path + ".corrupt") != text)
            return fault("the damaged store was not kept aside as it was");
        const bool writtenBack = std::filesystem::exists(_path);
        // With nothing readable to save, the store may leave no file, but one that exists must be
        // sound and empty of settings. With readable values the file is required.
        if (writtenBack || !expected.values.empty())
            if (const std::string wrong = CheckFile(_path, expected.values); !wrong.empty())
                return fault(wrong);
    }

    // A change keeps every other setting, in memory and in the file, unless the file would grow
    // past what it may hold.
    Settings changed = expected.values;
    // Moves to the next stage and wraps at the end: were the last stage 3, 2 would give 3 and 3
    // would give 1. The key is added if the text lacked it, which can push the file past its
    // limit.
    changed[GlobalPlayerPrefKey::CurrentStageNum] = stage % GlobalPlayerPrefKey::LastStageNum + 1;
    const bool fits = engine::PlayerPrefsText::Format(changed).size() <= engine::PlayerPrefs::MaxBytes;
    // Held both ways: SetInt must report success when the new text fits and failure when it does
    // not.
    if (store.SetInt(GlobalPlayerPrefKey::CurrentStageNum, changed[GlobalPlayerPrefKey::CurrentStageNum]) !=
        fits)
        return fault(fits ? "a change that fits was not written"
                          : "a change past the store's size was written");
    if (!fits) return outcome;
    if (const std::string wrong = CheckFile(_path, changed); !wrong.empty()) return fault(wrong);
    // The first store is still alive here, so the change must have reached the file through SetInt
    // itself, not through the store's destruction.
    const engine::PlayerPrefs reopened(_path);
    if (const std::string missing = Missing(reopened, changed); !missing.empty())
        return fault("opened again, " + missing);
    return outcome;
}
