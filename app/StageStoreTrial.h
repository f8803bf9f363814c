#pragma once

#include <string>

// Opens a stage store whose file holds a given text, as the game does at start, reads the game's
// settings from it, changes one and opens the store again, checking what the store promises: a file
// that reads is used as it is and left alone until a setting changes; a damaged one is kept aside
// byte for byte and its readable settings are written back; a change keeps every other setting.
// The store's fuzzer and its regression cases hold it to that.
class StageStoreTrial {
public:
    // `folder` is the trial's own: its store file is made, replaced and set aside there.
    explicit StageStoreTrial(std::string folder);

    struct Outcome {
        std::string damage;  // what the store found wrong with the text; empty when it read
        std::string fault;  // the promise the store broke; empty when none
    };
    Outcome Run(const std::string& text) const;

private:
    std::string _folder;
    std::string _path;
};
