#pragma once
// jxcuibench: times what the operator waits for in the real windows, driven
// off screen on the bench's generated data file. Each action runs on the
// window's thread, so its time is how long the window is frozen.
#include <QString>
#include <functional>
#include <vector>

namespace jxc::bench {

class SilentPrompter;

struct UiAction {
    QString name;                  // the row's name in the table
    std::function<void()> before;  // untimed, may be empty (open the window, ...)
    std::function<void()> body;    // timed
    std::function<void()> after;   // untimed, may be empty (close the window, ...)
};

// Opening, loading, filtering and locating in the windows, and a retail sale
// line through the pick dialog and the batch chooser.
// `prompts` answers the windows' questions (its `input` answers input boxes).
std::vector<UiAction> locateActions(SilentPrompter& prompts);
// The stock report's and the value by category's preview and printing.
std::vector<UiAction> previewActions(SilentPrompter& prompts);

}  // namespace jxc::bench
