#include "tools/bench/ui/UiBench.h"

namespace jxc::bench {

// The preview and printing actions are added with the preview's lazy pages.
std::vector<UiAction> previewActions(SilentPrompter&) { return {}; }

}  // namespace jxc::bench
